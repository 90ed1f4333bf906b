// Records appended to a table and to its side table as one change (the journal and the bank
// references of an import). A small note, flushed before either table changes, names the
// records both will hold; the side table's records are written first, then the main table's,
// then the note goes. Whatever stops the program in between, finishPairedAppend() makes the side
// table agree with the main table: its new records stay when the main table holds its new
// records, and are marked deleted when it does not.
#pragma once

#include <QByteArray>
#include <QString>

namespace omra::dbf { class Table; }

namespace omra::store {

class PairedAppend
{
public:
    // `main` holds pending appended records from `mainFirst` on, `side` from `sideFirst` on.
    // Writes the note; throws dbf::Error when it cannot (then nothing has changed).
    static PairedAppend begin(const QString &notePath, dbf::Table &main, int mainFirst, dbf::Table &side, int sideFirst);

    // Commits the side table's pending records, then the main table's, then removes the note.
    // On a failure both tables are brought back to agree (the note stays for the next opening
    // when even that fails) and the error is thrown.
    void commit();

    // The two steps of commit(), for a caller (a test) that stops in between.
    void commitSide();
    void commitMain();
    void done();

private:
    PairedAppend(const QString &note, dbf::Table &main, dbf::Table &side) : m_note(note), m_main(main), m_side(side) {}
    QString m_note;
    dbf::Table &m_main;
    dbf::Table &m_side;
};

// Completes a paired append that was stopped, from the note at `notePath`: the side table's new
// records are kept or marked deleted after what the main table holds, then the note goes.
// Nothing happens when there is no note. Throws dbf::Error when the side table cannot be changed.
void finishPairedAppend(const QString &notePath, const QString &mainPath, const QString &sidePath);

// The same with the side table already open in this process.
void finishPairedAppend(const QString &notePath, const QString &mainPath, dbf::Table &side);

// The note of a paired append whose side table is `sidePath` (hidden, beside it).
QString pairedAppendNote(const QString &sidePath);

} // namespace omra::store
