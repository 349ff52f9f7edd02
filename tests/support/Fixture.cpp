#include "support/Fixture.h"

#include "training/Delay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

DialogRecorder::DialogRecorder()
{
    m_previous = SetDialogHook([this](const DialogRequest &request) {
        shown.append(request);
        for (int k = 0; k < m_rules.size(); ++k) {
            if (request.text.contains(m_rules[k].text)) {
                const Rule rule = m_rules[k];
                if (rule.action)
                    rule.action();
                return rule.result;
            }
        }
        if (!m_script.isEmpty())
            return m_script.takeFirst();
        if (request.buttons.contains(QStringLiteral("Yes")))
            return ModalResult::Yes;
        return ModalResult::OK;
    });
}

DialogRecorder::~DialogRecorder()
{
    SetDialogHook(m_previous);
}

void DialogRecorder::onDialog(const QString &text, ModalResult result, std::function<void()> action)
{
    m_rules.append({text, result, std::move(action)});
}

QStringList DialogRecorder::texts() const
{
    QStringList list;
    for (const DialogRequest &request : shown)
        list << request.text;
    return list;
}

int DialogRecorder::count(const QString &text) const
{
    int n = 0;
    for (const DialogRequest &request : shown)
        n += request.text == text ? 1 : 0;
    return n;
}

RealDialogAnswerer::RealDialogAnswerer()
{
    auto *poll = new QTimer;
    m_poll.reset(poll);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [this] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::focusWidget() == nullptr ||
            QApplication::focusWidget()->window() != dialog)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            texts.append(box->text());
        frames.append(dialog->frameGeometry());
        bool inside = true;
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(dialog))
                inside = inside && dialog->rect().contains(
                                       QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()));
        }
        buttonsShown.append(inside);
        owned.append(dialog->windowHandle() && dialog->windowHandle()->transientParent());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    poll->start();
}

RealDialogAnswerer::~RealDialogAnswerer() = default;

WindowUnderTest::WindowUnderTest(k4sim::Options options, int delayDivisor)
    : radio([&options] {
          options.port = 0;
          return options;
      }())
{
    SetDelayDivisorForTests(delayDivisor);
    radio.start();
    form = std::make_unique<TForm1>();
    // In the test's own folder, never the user's.
    form->Training().ReportPath = QDir::current().filePath(QStringLiteral("LastSwrReport.json"));
    form->Client1.Port = radio.port();
}

WindowUnderTest::~WindowUnderTest()
{
    form.reset();
    SetDelayDivisorForTests(1);
}

bool WindowUnderTest::connect()
{
    form->Controls().SerialNumber->setText(QStringLiteral("127.0.0.1"));
    form->AttemptConnection();
    // The attempt ends in a signal: until then the window goes on as usual.
    return QTest::qWaitFor([this] { return !form->Client1.Connecting(); }, 10000) &&
           form->Client1.Connected();
}

void WhenLogShows(TForm1 *form, const QString &text, std::function<void()> action, int occurrence)
{
    auto *timer = new QTimer(form);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, form, [=] {
        if (form->Controls().RichEdit1->toPlainText().count(text) < occurrence)
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

bool waitForRunEnd(TForm1 *form)
{
    return QTest::qWaitFor([form] { return !form->Running(); }, 600000);
}
