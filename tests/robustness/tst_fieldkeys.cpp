/*
 * Types keys into one read-only field of the control window at a time and checks, after each key,
 * the field's text and the number of beeps. The data rows name the field and say whether it takes
 * a full stop. Failing keys are gathered in a list, so one run names them all instead of stopping
 * at the first.
 */
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "support/windows.h"
#include "windows/beep.h"
#include "windows/control/controlwnd.h"

using namespace Qt::StringLiterals;

// Every key a user might try in the read-only value fields: the text never changes, and the
// beep sounds for exactly the characters the field refuses.
class tst_FieldKeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyKey_data();
    void everyKey();

private:
    ControlWnd *m_window = nullptr;
};

void tst_FieldKeys::init()
{
    m_window = ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // A field has no text until its slider's value changes. One step above the minimum gives each
    // field something a key could spoil, which everyKey() insists on before it starts.
    for (QSlider *slider : m_window->findChildren<QSlider *>())
        slider->setValue(slider->minimum() + 1);
}

void tst_FieldKeys::cleanup()
{
    removeAllWindows();
}

void tst_FieldKeys::everyKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("fullStopAllowed");
    QTest::newRow("items field") << u"kEdit"_s << false;
    QTest::newRow("null value field") << u"rEdit"_s << true;
    QTest::newRow("alternative value field") << u"oEdit"_s << true;
    QTest::newRow("error rate field") << u"Type1Fld"_s << true;
    QTest::newRow("power field") << u"Type2Fld"_s << true;
}

void tst_FieldKeys::everyKey()
{
    QFETCH(QString, field);
    QFETCH(bool, fullStopAllowed);
    auto *edit = controlOf<QLineEdit>(m_window, field);
    const QString text = edit->text();
    QVERIFY(!text.isEmpty());
    QSignalSpy beeped(&SystemBeep::instance(), &SystemBeep::beeped);

    QStringList wrong;
    for (char key = ' '; key <= '~'; ++key) {
        // A digit is silent in every field, a full stop only where the row allows it: '.' must
        // beep once in kEdit and not at all in rEdit. Accepted or not, the key must leave the text
        // alone.
        const bool accepted = (key >= '0' && key <= '9') || (key == '.' && fullStopAllowed);
        beeped.clear();
        QTest::keyClick(edit, key);
        if (beeped.count() != (accepted ? 0 : 1) || edit->text() != text)
            wrong << QString(QChar::fromLatin1(key));
    }
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backspace}) {
        beeped.clear();
        QTest::keyClick(edit, key);
        if (!beeped.isEmpty() || edit->text() != text)
            wrong << QKeySequence(key).toString();
    }
    // With the whole text selected, Cut has something to remove and Paste something to replace.
    edit->selectAll();
    for (const auto shortcut : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll}) {
        beeped.clear();
        QTest::keySequence(edit, QKeySequence(shortcut));
        if (!beeped.isEmpty() || edit->text() != text)
            wrong << QKeySequence(shortcut).toString();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(u"wrong for: "_s + wrong.join(u' ')));
}

QTEST_MAIN(tst_FieldKeys)
#include "tst_fieldkeys.moc"
