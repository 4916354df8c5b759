#include "FakeGlobalHotKeys.h"

namespace pinwell::platform {

HotKeyRegistration FakeGlobalHotKeys::registerHotKey(quint32 id, Qt::Key key,
                                                     Qt::KeyboardModifiers modifiers)
{
    const Combination combination{key, modifiers};
    m_attempts.append({id, combination});
    m_registered.remove(id);
    HotKeyRegistration answer = HotKeyRegistration::registered;
    for (const auto& [scripted, scriptedAnswer] : m_answers) {
        if (scripted == combination)
            answer = scriptedAnswer;
    }
    if (answer == HotKeyRegistration::registered)
        m_registered.insert(id, combination);
    return answer;
}

void FakeGlobalHotKeys::unregisterHotKey(quint32 id)
{
    m_registered.remove(id);
}

void FakeGlobalHotKeys::unregisterAll()
{
    m_registered.clear();
}

void FakeGlobalHotKeys::setHoldsKeys(quint32 id, bool holds)
{
    if (holds)
        m_holding.insert(id);
    else
        m_holding.remove(id);
}

void FakeGlobalHotKeys::setAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers,
                                  HotKeyRegistration answer)
{
    m_answers.append({Combination{key, modifiers}, answer});
}

bool FakeGlobalHotKeys::press(quint32 id)
{
    if (!m_registered.contains(id))
        return false;
    emit pressed(id);
    return true;
}

} // namespace pinwell::platform
