/*
 * Routes every message and Yes/No question through one process-wide handler slot, and multi-button
 * questions through a second slot. Each slot is a function-local static, replaced by std::exchange
 * so that the caller gets back the previous handler to restore later. With an empty slot the text
 * is printed to stderr and the most cautious answer is returned.
 */
#include "platform/messages.h"

#include <cstdio>
#include <utility>

namespace Messages {
namespace {

Handler& current()
{
    static Handler handler;
    return handler;
}

Answer deliver(Kind kind, const QString& text)
{
    if (current())
        return current()(kind, text);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return kind == Kind::Question || kind == Kind::InformationQuestion || kind == Kind::RetryQuestion
               ? Answer::No
               : Answer::Ok;
}

} // namespace

Handler setHandler(Handler handler)
{
    return std::exchange(current(), std::move(handler));
}

void information(const QString& text)
{
    deliver(Kind::Information, text);
}
void warning(const QString& text)
{
    deliver(Kind::Warning, text);
}
void error(const QString& text)
{
    deliver(Kind::Error, text);
}
bool ask(const QString& text, Icon icon)
{
    return deliver(icon == Icon::Information ? Kind::InformationQuestion : Kind::Question, text) ==
           Answer::Yes;
}

bool retry(const QString& text)
{
    return deliver(Kind::RetryQuestion, text) == Answer::Yes;
}

namespace {

ChoiceHandler& currentChoice()
{
    static ChoiceHandler handler;
    return handler;
}

} // namespace

ChoiceHandler setChoiceHandler(ChoiceHandler handler)
{
    return std::exchange(currentChoice(), std::move(handler));
}

int choose(const QString& text, const QStringList& buttons)
{
    // The last button is the back-out answer; for an empty button list this is -1.
    const int backOut = int(buttons.size()) - 1;
    if (!currentChoice()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return backOut;
    }
    const int chosen = currentChoice()(text, buttons);
    // An index from the handler outside 0 to size - 1 counts as backing out.
    return chosen >= 0 && chosen < buttons.size() ? chosen : backOut;
}

} // namespace Messages
