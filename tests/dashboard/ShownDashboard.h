#pragma once

#include "ControllerFixture.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace pinwell::test {

// The dashboard over the controller's cues, shown at 1200 by 800 and laid out.
inline std::unique_ptr<DashboardView> shownDashboard(controller::Controller& controller,
                                                     DashboardRouter& router)
{
    auto view = std::make_unique<DashboardView>(
        DashboardView::Services{.model = controller.model->windowModel(),
                                .preferences = *controller.preferences,
                                .router = router,
                                .language = controller.language,
                                .clock = controller.clock,
                                .timeZone = [] { return QTimeZone::utc(); }});
    view->resize(1200, 800);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// A note left in a text editor, saved at `created`.
inline Continuation noteCue(const QString& text, const QDateTime& created)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = created;
    cue.context.applicationName = QStringLiteral("Text Editor");
    return cue;
}

// A dashboard over a controller whose clock reads 5 January 2026, 09:00 UTC.
struct ShownDashboard : ::testing::Test {
    controller::Controller controller;
    DashboardRouter router;
    std::unique_ptr<DashboardView> view;

    void open(const QList<Continuation>& cues)
    {
        controller.load(cues);
        view = shownDashboard(controller, router);
    }
    // The shown widget of that accessible name.
    template <typename T = QAbstractButton> T* named(const QString& name)
    {
        for (T* widget : view->findChildren<T*>())
            if (widget->accessibleName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }
};

// The dashboard's grid over a few cues, on the controller's fake clock.
struct ShownGrid : ::testing::Test {
    controller::PreviewShelf previews;
    controller::Controller controller{true, &previews};
    DashboardRouter router;
    std::unique_ptr<DashboardView> view;
    CueGridView* grid = nullptr;

    void open(const QList<Continuation>& cues)
    {
        controller.load(cues);
        view = shownDashboard(controller, router);
        grid = view->findChild<CueGridView*>();
        ASSERT_TRUE(grid);
    }
};

} // namespace pinwell::test
