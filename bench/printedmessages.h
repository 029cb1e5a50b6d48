#pragma once

#include "forms/messageseam.h"

#include <QString>

#include <cstdio>

// A benchmark must not stop for a message box: each message is printed to stderr (all but the
// expected one) and answered at once.
class PrintedMessages : public zerv::MessageSeam
{
public:
    explicit PrintedMessages(int answer = zerv::AnswerOk, const QString &expected = {})
        : m_answer(answer)
        , m_expected(expected)
    {
    }

    int show(QWidget *, const QString &title, const QString &text, zerv::MessageButtons, zerv::MessageIcon) override
    {
        ++shown;
        if (m_expected.isEmpty() || text != m_expected)
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return m_answer;
    }

    int shown = 0;

private:
    int m_answer;
    QString m_expected;
};
