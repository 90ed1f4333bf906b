#include "platform/desk/diary.h"

#include "platform/dbf/check.h"
#include "platform/dbf/codec.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace omra::desk {

using dbf::Table;

Diary::Diary(const QString &path)
{
    if (!QFileInfo::exists(path))
        Table::create(path, {dbf::FieldDef::date(u"datum"_s), dbf::FieldDef::memo(u"poznamka"_s)});
    m_table = Table::open(path);
    if (m_table->isReadOnly())
        throw dbf::Error(m_table->damageMessage());
    // Values that cannot be read (a bad date) are damage too: nothing is written into the table.
    const QStringList bad = dbf::checkValues(*m_table);
    if (!bad.isEmpty())
        throw dbf::Error(u"Tabuľka %1 je poškodená: %2."_s.arg(QFileInfo(path).fileName(), bad.join(u"; "_s)));
    m_table->requireField(u"datum"_s);
    m_table->requireField(u"poznamka"_s);
    for (int r = 0; r < m_table->recordCount(); ++r) {
        const QDate d = m_table->date(r, u"datum"_s);
        if (!m_table->isDeleted(r) && d.isValid())
            m_records[d] = r;   // a later record of the same day wins
    }
}

QString Diary::note(const QDate &day) const
{
    auto it = m_records.find(day);
    return it == m_records.end() ? QString() : m_table->text(it->second, u"poznamka"_s);
}

QString Diary::storableForm(const QString &text, QString *removed) const
{
    const dbf::Codec codec(uint8_t(m_table->codePage()));
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString ch = text.mid(i, n);
        QByteArray probe;
        if (ch == u"\n"_s || ch == u"\r"_s || ch == u"\t"_s || codec.encode(ch, probe))
            kept += ch;
        else if (removed && !removed->contains(ch))
            *removed += ch;
        i += n;
    }
    return kept;
}

void Diary::setNote(const QDate &day, const QString &text)
{
    QString removed;
    storableForm(text, &removed);
    if (!removed.isEmpty())
        throw dbf::Error(u"Znaky „%1“ sa do poznámky nedajú uložiť."_s.arg(removed));
    QString t = text;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    auto it = m_records.find(day);
    if (it == m_records.end()) {
        if (t.isEmpty())
            return;
        const int r = m_table->appendBlank();
        m_table->setDate(r, u"datum"_s, day);
        m_table->setText(r, u"poznamka"_s, t);
        m_table->commit(r);
        m_records[day] = r;
        return;
    }
    if (m_table->text(it->second, u"poznamka"_s) == t)
        return;
    m_table->setText(it->second, u"poznamka"_s, t);
    m_table->commit(it->second);
}

QList<QDate> Diary::daysWithNotes(int year, int month) const
{
    QList<QDate> out;
    // The map is sorted by date, so the walk starts at the first noted day on or after the 1st and
    // ends at the first day of another month.
    for (auto it = m_records.lower_bound(QDate(year, month, 1)); it != m_records.end() && it->first.month() == month
                                                                  && it->first.year() == year;
         ++it)
        if (!m_table->text(it->second, u"poznamka"_s).isEmpty())
            out.append(it->first);
    return out;
}

QList<QDate> Diary::allDaysWithNotes() const
{
    QList<QDate> out;
    for (const auto &[day, rec] : m_records)
        if (!m_table->text(rec, u"poznamka"_s).isEmpty())
            out.append(day);
    return out;
}

} // namespace omra::desk
