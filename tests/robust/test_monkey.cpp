// The monkey over the whole program, a few seeds at a time. The test command
// runs a short round; scripts/monkey runs the long one:
//   MONKEY_EVENTS=events per seed, MONKEY_SEEDS=comma-separated seeds.

#include "monkey.h"

#include <QtTest>

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void playsWithoutBreakingAnything_data();
    void playsWithoutBreakingAnything();
    void aSeedPlaysTheSameRunAgain();
};

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says so on every raise and size hint: hundreds of
// thousands of lines that hide anything worth reading.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void TestMonkey::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietPlatform);
}

void TestMonkey::playsWithoutBreakingAnything_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    const int events =
        qEnvironmentVariableIntValue("MONKEY_EVENTS") > 0 ? qEnvironmentVariableIntValue("MONKEY_EVENTS") : 4000;
    QStringList seeds = qEnvironmentVariable("MONKEY_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (seeds.isEmpty())
        seeds = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (const QString &seed : std::as_const(seeds))
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed.toUInt() << events;
}

void TestMonkey::playsWithoutBreakingAnything()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    Monkey monkey(seed);
    const QString failure = monkey.run(events);
    qInfo().noquote() << monkey.summary() << "\nfingerprint" << monkey.fingerprint();
    // In full: QVERIFY2 cuts a long message short, and the replay line comes last.
    if (!failure.isEmpty())
        qInfo().noquote() << failure;
    QVERIFY2(failure.isEmpty(), qPrintable(failure.section(QLatin1Char('\n'), 0, 0)));
    QCOMPARE(monkey.eventsSent() >= events, true);
}

// A failure can only be mended if it can be seen again: the same seed and
// event count play the same events to the same end, however busy the machine.
// Seed 3 does not wait for the curtains at its first start, so their ticks are in play.
void TestMonkey::aSeedPlaysTheSameRunAgain()
{
    QByteArray first;
    QString firstFailure;
    {
        Monkey monkey(3);
        firstFailure = monkey.run(1500);
        first = monkey.fingerprint();
    }
    Monkey again(3);
    QCOMPARE(again.run(1500), firstFailure);
    QCOMPARE(again.fingerprint(), first);
}

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
