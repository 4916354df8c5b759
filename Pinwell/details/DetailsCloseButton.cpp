/*
 * Builds an icon button whose press calls a handler kept by the caller.
 */
#include "Pinwell/details/DetailsCloseButton.h"

#include "Pinwell/ui-kit/PinwellIconButton.h"

namespace pinwell {

PinwellIconButton* detailsCloseButton(const LanguageStore& language, const QString& label,
                                      const std::function<void()>& onClose, QWidget* parent,
                                      platform::Clock& clock)
{
    // The lambda holds a reference, so the caller's function object must outlive the button; while
    // it is empty, a press does nothing.
    return new PinwellIconButton(
        language, clock, image(Hugeicon::close), label,
        [&onClose] {
            if (onClose)
                onClose();
        },
        parent);
}

} // namespace pinwell
