#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

namespace pinwell {

class LanguageStore;

// The small face the collapsed pill shows while a cue peeks: the peek illustration in a strip
// 54 × 24, its top 5.5 points cut off. The image is read once, when the face is made.
class PeekFaceView : public QWidget {
    Q_OBJECT
public:
    explicit PeekFaceView(const LanguageStore& language, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {54, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAccessibleName();
    const LanguageStore& m_language;
    std::optional<QImage> m_image;
};

} // namespace pinwell
