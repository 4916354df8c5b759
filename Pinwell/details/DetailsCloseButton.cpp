#include "Pinwell/details/DetailsCloseButton.h"

#include "Pinwell/ui-kit/PinwellIconButton.h"

namespace pinwell {

PinwellIconButton* detailsCloseButton(const QString& label, const std::function<void()>& onClose,
                                      QWidget* parent, platform::Clock& clock)
{
    return new PinwellIconButton(
        Hugeicon::close, label,
        [&onClose] {
            if (onClose)
                onClose();
        },
        parent, clock);
}

} // namespace pinwell
