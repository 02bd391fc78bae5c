#pragma once

#include <QTest>

namespace mixdesk::test {

// Types text as key presses; QTest::keyClicks only knows Latin-1, a clerk types Korean too.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace mixdesk::test
