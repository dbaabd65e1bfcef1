#pragma once

#include "platform/messages.h"

#include <QStringList>

// Answers every message and question of the program while it lives, keeping their texts in order;
// questions get `answer`.
struct Answers {
    QStringList asked;
    QList<Messages::Kind> kinds; // of everything asked, in order
    Messages::Answer answer = Messages::Answer::No;
    // The button a question with several buttons gets: the last (backing out) unless set.
    int choice = -1;
    QList<QStringList> buttons; // of every such question, in order

    Answers()
    {
        Messages::setChoiceHandler([this](const QString& text, const QStringList& captions) {
            asked << text;
            kinds << Messages::Kind::Question;
            buttons << captions;
            return choice;
        });
        Messages::setHandler([this](Messages::Kind kind, const QString& text) {
            asked << text;
            kinds << kind;
            return answer;
        });
    }
    ~Answers()
    {
        Messages::setHandler({});
        Messages::setChoiceHandler({});
    }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
};
