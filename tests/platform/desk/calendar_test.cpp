// The calendar accessory: the Slovak holidays with the moving Easter days, the Slovak names, and
// the diary's notes surviving a new opening and a kill in the middle of saving.
#include "platform/desk/calendar_days.h"
#include "platform/desk/diary.h"
#include "platform/dbf/table.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace omra;
using namespace omra::desk;
using namespace Qt::Literals::StringLiterals;

TEST(CalendarDays, EasterAndTheHolidaysOfTheYear)
{
    struct Case { int year; QDate easter; } easters[] = {
        {2024, {2024, 3, 31}}, {2025, {2025, 4, 20}}, {2026, {2026, 4, 5}}, {2027, {2027, 3, 28}},
        {2038, {2038, 4, 25}}, {2285, {2285, 3, 22}},   // the latest and the earliest possible dates
    };
    for (const Case &c : easters)
        EXPECT_EQ(easterSunday(c.year), c.easter) << c.year;

    EXPECT_EQ(holidayName({2026, 4, 3}), u"Veľký piatok"_s);
    EXPECT_EQ(holidayName({2026, 4, 6}), u"Veľkonočný pondelok"_s);
    EXPECT_EQ(holidayName({2026, 4, 5}), QString());   // Sunday itself is no extra day of rest
    EXPECT_EQ(holidayName({2025, 4, 18}), u"Veľký piatok"_s);
    EXPECT_EQ(holidayName({2025, 9, 15}), u"Sedembolestná Panna Mária"_s);
    EXPECT_EQ(holidayName({2026, 12, 24}), u"Štedrý deň"_s);
    EXPECT_EQ(holidayName({2026, 9, 2}), QString());
    EXPECT_EQ(dayName(1), u"pondelok"_s);
    EXPECT_EQ(dayName(7), u"nedeľa"_s);
    EXPECT_EQ(monthName(2), u"február"_s);
    EXPECT_EQ(monthNameOfDay(3), u"marca"_s);   // "26. marca"
    EXPECT_EQ(monthNameOfDay(12), u"decembra"_s);
}

TEST(CalendarDays, TheDaysOfRestFollowTheLawOfTheirYear)
{
    // A state holiday stays one by name in the years the law makes it a working day.
    struct Case { QDate day; const char16_t *name; bool rest; } cases[] = {
        {{2023, 9, 1}, u"Deň Ústavy Slovenskej republiky", true},
        {{2024, 9, 1}, u"Deň Ústavy Slovenskej republiky", false},
        {{2024, 11, 17}, u"Deň boja za slobodu a demokraciu", true},
        {{2025, 11, 17}, u"Deň boja za slobodu a demokraciu", false},
        {{2025, 5, 8}, u"Deň víťazstva nad fašizmom", true},
        {{2026, 5, 8}, u"Deň víťazstva nad fašizmom", false},
        {{2027, 5, 8}, u"Deň víťazstva nad fašizmom", true},
        {{2026, 9, 15}, u"Sedembolestná Panna Mária", false},
        {{2027, 9, 15}, u"Sedembolestná Panna Mária", true},
        {{2020, 10, 28}, u"", false},
        {{2021, 10, 28}, u"Deň vzniku samostatného česko-slovenského štátu", false},
        {{2026, 1, 6}, u"Zjavenie Pána (Traja králi)", true},
    };
    for (const Case &c : cases) {
        const Holiday h = holidayOf(c.day);
        EXPECT_EQ(h.name, QString::fromUtf16(c.name)) << c.day.toString().toStdString();
        EXPECT_EQ(h.dayOfRest, c.rest) << c.day.toString().toStdString();
        EXPECT_EQ(holidayName(c.day).isEmpty(), !c.rest);
    }
    // Days of rest that are not Sundays by themselves: 15 in 2023, 11 in 2026, 13 in 2027.
    for (auto [year, expected] : {std::pair{2023, 15}, std::pair{2026, 11}, std::pair{2027, 13}}) {
        int days = 0;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            days += !holidayName(d).isEmpty();
        EXPECT_EQ(days, expected) << year;
    }
}

namespace {

// Writes "2026XX22" over the date field `field` of record 0 of the table at `path`.
void spoilFirstDate(const QString &path, const QString &field)
{
    int at = 0;
    {
        auto t = omra::dbf::Table::open(path, omra::dbf::Table::Mode::ReadOnly);
        ASSERT_GT(t->recordCount(), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(12);
        at = (uint8_t(head[8]) | uint8_t(head[9]) << 8) + t->field(t->fieldIndex(field)).offset;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write("2026XX22", 8);
}

} // namespace

// A diary with a date that cannot be read is named and never written to.
TEST(Diary, ADiaryWithAnUnreadableDateIsNamedAndNotWrittenTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    Diary(path).setNote({2026, 3, 22}, u"Zbierka"_s);
    spoilFirstDate(path, u"datum"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    try {
        Diary d(path);
        d.setNote({2026, 3, 23}, u"Banka"_s);
        ADD_FAILURE() << "a damaged diary was opened for writing";
    } catch (const dbf::Error &e) {
        EXPECT_TRUE(e.message().contains(u"diar.dbf je poškodená"_s)) << e.message().toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(Diary, NotesSurviveANewOpeningAndAnEmptyTextClearsOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    {
        Diary d(path);
        d.setNote({2026, 3, 22}, u"Zbierka na charitu\nodoslať do piatku  \n"_s);
        d.setNote({2026, 3, 23}, u"Banka"_s);
        d.setNote({2026, 4, 1}, u"iný mesiac"_s);
        d.setNote({2026, 3, 23}, u"Banka - výpis"_s);
        d.setNote({2026, 3, 24}, u"   "_s);
    }
    {
        Diary d(path);
        EXPECT_EQ(d.note({2026, 3, 22}), u"Zbierka na charitu\nodoslať do piatku"_s);
        EXPECT_EQ(d.note({2026, 3, 23}), u"Banka - výpis"_s);
        EXPECT_FALSE(d.hasNote({2026, 3, 24}));
        EXPECT_EQ(d.daysWithNotes(2026, 3), (QList<QDate>{{2026, 3, 22}, {2026, 3, 23}}));
        d.setNote({2026, 3, 22}, QString());
    }
    EXPECT_EQ(Diary(path).daysWithNotes(2026, 3), QList<QDate>{QDate(2026, 3, 23)});
}

TEST(Diary, ANoteWithACharacterTheTableLacksIsRefusedWholeAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    auto d = std::make_unique<Diary>(path);
    d->setNote({2026, 3, 22}, u"Zbierka"_s);
    QString removed;
    EXPECT_EQ(d->storableForm(u"Zbierka → charita →\n\tďakujeme"_s, &removed), u"Zbierka  charita \n\tďakujeme"_s);
    EXPECT_EQ(removed, u"→"_s);
    try {
        d->setNote({2026, 3, 22}, u"Zbierka → charita"_s);
        ADD_FAILURE() << "stored";
    } catch (const dbf::Error &e) {
        EXPECT_EQ(e.message(), u"Znaky „→“ sa do poznámky nedajú uložiť."_s);
    }
    EXPECT_THROW(d->setNote({2026, 3, 23}, u"→"_s), dbf::Error);
    d.reset();
    EXPECT_EQ(Diary(path).note({2026, 3, 22}), u"Zbierka"_s);
    EXPECT_EQ(Diary(path).allDaysWithNotes(), QList<QDate>{QDate(2026, 3, 22)});
}

// A child saves notes without end and reports each save through a pipe; it is killed at a
// random moment. The diary must open sound and hold every note reported saved.
TEST(Diary, AKillDuringASaveLosesNoSavedNote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diar.dbf"_s);
    { Diary create(path); }
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            try {
                Diary d(path);
                for (int i = 0;; ++i) {
                    const QDate day = QDate(2026, 1, 1).addDays(i % 40);
                    d.setNote(day, u"kolo %1, zápis %2 %3"_s.arg(round).arg(i).arg(QString(i % 300, u'x')));
                    const int32_t reported = i;
                    if (::write(fds[1], &reported, sizeof reported) != sizeof reported)
                        ::_exit(2);
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(fds[1]);
        ::usleep(useconds_t(20000 + (round * 7919) % 60000));
        ::kill(pid, SIGKILL);
        int last = -1;
        int32_t value;
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            last = value;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
        Diary d(path);   // throws when the table is damaged
        for (int i = std::max(0, last - 39); i <= last; ++i) {
            const QDate day = QDate(2026, 1, 1).addDays(i % 40);
            const QString note = d.note(day);
            // The last reported save of each day is there (or a later one the report missed).
            EXPECT_TRUE(note.startsWith(u"kolo %1, zápis "_s.arg(round))) << round << " " << i << ": " << note.toStdString();
            const int saved = note.section(u' ', 3, 3).toInt();
            EXPECT_GE(saved, i) << note.toStdString();
        }
    }
}


TEST(Diary, TheBatchCommandStoresAndPrintsTheNotes)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"DBF"_s);   // a program folder: the command works on no other
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(OMRA_BINARY), QStringList{u"diar"_s} + args);
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    };
    EXPECT_EQ(run({u"22.3.2026"_s, u"Banka"_s, u"-"_s, u"výpis"_s}).first, 0);
    EXPECT_EQ(run({u"1.3.2026"_s, u"Zvonček"_s}).first, 0);
    EXPECT_EQ(run({}).second, u"01.03.2026  Zvonček\n22.03.2026  Banka - výpis\n"_s);
    EXPECT_EQ(run({u"22.03.2026"_s}).second, u"22.03.2026  Banka - výpis\n"_s);
    EXPECT_EQ(run({u"31.2.2026"_s}).first, 2);
    EXPECT_EQ(run({u"1.3.2026"_s, QString()}).first, 0);
    EXPECT_EQ(Diary(dir.filePath(u"diar.dbf"_s)).allDaysWithNotes(), QList<QDate>{QDate(2026, 3, 22)});
}
