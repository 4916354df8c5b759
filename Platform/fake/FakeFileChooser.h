#pragma once

#include "Platform/FileChooser.h"

namespace pinwell::platform {

// A desktop's file chooser for tests: offered or not (not, unless a test offers it), answering
// every choice at once with the scripted answer, and remembering what it was asked.
class FakeFileChooser final : public FileChooser {
public:
    QCoro::Task<bool> offers(FileChooserRequest request) override;
    QCoro::Task<std::optional<QList<QUrl>>> choose(FileChooserRequest request) override;

    bool offered = false;
    bool offersFolders = true;
    // What the next choices answer: the items chosen, empty when cancelled, none when the
    // chooser could not be shown.
    std::optional<QList<QUrl>> answer = QList<QUrl>{};
    QList<FileChooserRequest> requests;
};

} // namespace pinwell::platform
