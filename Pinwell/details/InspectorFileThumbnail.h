#pragma once

#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QImage>
#include <QUuid>
#include <QWidget>

namespace pinwell {

// A file's picture on a rounded grey plate: the type icon (12 px inset) until the shared cache
// answers, then the picture (8 px inset). Asks the cache while shown and withdraws its request
// when hidden, destroyed or given another file.
class InspectorFileThumbnail : public QWidget {
    Q_OBJECT
public:
    InspectorFileThumbnail(CueFileThumbnailCache& cache, LanguageStore& language,
                           QWidget* parent = nullptr);
    ~InspectorFileThumbnail() override;

    void setPayload(const ContinuationPayload& payload);
    const ContinuationPayload& payload() const { return m_payload; }
    // The picture the cache answered with; none while it loads or when there is none.
    const std::optional<ThumbnailResult>& result() const { return m_result; }
    // The inset of the drawn picture or icon.
    int inset() const { return m_result ? 8 : 12; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void withdraw();

    CueFileThumbnailCache& m_cache;
    LanguageStore& m_language;
    ContinuationPayload m_payload = ContinuationPayload::note(QString());
    std::optional<ThumbnailResult> m_result;
    QIcon m_icon;
    QUuid m_request;
};

} // namespace pinwell
