#pragma once

#include <QList>
#include <qcoro/qcorotask.h>
#include <vector>

namespace pinwell::platform {

// Reads every item at once and answers in the items' order: each read is started before the
// first answer is awaited, so the calls to another application go out together and a level of
// its tree costs one round trip instead of one per element (on a busy machine each round trip
// waits for three processes to be scheduled). `read` takes an item and gives a task.
template <typename Answer, typename Item, typename Read>
QCoro::Task<QList<Answer>> readEach(QList<Item> items, Read read)
{
    std::vector<QCoro::Task<Answer>> pending;
    pending.reserve(size_t(items.size()));
    for (const Item& item : std::as_const(items))
        pending.push_back(read(item));
    QList<Answer> answers;
    answers.reserve(items.size());
    for (QCoro::Task<Answer>& task : pending) {
        Answer answer = co_await task;
        answers.append(std::move(answer));
    }
    co_return answers;
}

} // namespace pinwell::platform
