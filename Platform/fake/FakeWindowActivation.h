#pragma once

#include "Platform/WindowActivation.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace pinwell::platform {

// Records every window it is asked to activate, in order.
class FakeWindowActivation final : public WindowActivation {
public:
    void activate(QWindow* window) override { activated.append(window); }

    QList<QPointer<QWindow>> activated;
};

} // namespace pinwell::platform
