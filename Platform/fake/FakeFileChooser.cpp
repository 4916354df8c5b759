#include "Platform/fake/FakeFileChooser.h"

namespace pinwell::platform {

QCoro::Task<bool> FakeFileChooser::offers(FileChooserRequest request)
{
    co_return offered && (offersFolders || !request.folders);
}

QCoro::Task<std::optional<QList<QUrl>>> FakeFileChooser::choose(FileChooserRequest request)
{
    requests.append(std::move(request));
    co_return answer;
}

} // namespace pinwell::platform
