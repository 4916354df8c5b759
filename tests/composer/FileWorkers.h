#pragma once

#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"

#include <QCoreApplication>
#include <QThread>

namespace pinwell::test::composer {

// Waits, with the event loop running, until the file readers' answers have come back.
template <typename F> bool eventually(F condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return condition();
}

// The shelf's bookmarks, made on the given (fake) file system.
inline FileShelfStore::BookmarkMaker bookmarksOn(const platform::FileBookmarks& files)
{
    return [&files](const QUrl& url) -> platform::Result<QByteArray, QString> {
        auto made = FileBookmarkService::makeBookmark(url, files);
        const auto english = [](const QString& text) { return text; };
        if (!made)
            return platform::fail(FileBookmarkService::message(made.error(), english));
        return platform::ok(std::move(made).value());
    };
}

} // namespace pinwell::test::composer
