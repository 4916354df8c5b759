#pragma once

#include "Pinwell/model/AttachmentType.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

namespace pinwell {

class LanguageStore;

// Four square buttons (note, checklist, link, file); the selected one sits on a grey square.
class CueTypeSelector : public QWidget {
    Q_OBJECT
public:
    CueTypeSelector(LanguageStore& store, std::function<void(AttachmentType)> action,
                    QWidget* parent = nullptr);

    void setSelectedType(AttachmentType type);
    AttachmentType selectedType() const { return m_selected; }
    QAbstractButton* button(AttachmentType type) const;

private:
    QList<QAbstractButton*> m_buttons;
    AttachmentType m_selected = AttachmentType::note;
    bool m_updating = false;
};

} // namespace pinwell
