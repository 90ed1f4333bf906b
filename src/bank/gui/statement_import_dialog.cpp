#include "bank/gui/statement_import_dialog.h"

#include "journal/code_lists.h"
#include "session/session.h"
#include "store/open_year.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::bank::gui {

namespace {

void tell(Session &s, ui::Icon icon, const QString &text)
{
    s.ui->message({icon, u"Import bankového výpisu"_s, text, ui::Buttons::Ok, 1});
}

QString balanceText(const ImportOutcome &r, const QString &account)
{
    QString t = u"Zostatok účtu %1 po importe: %2"_s.arg(account, r.balanceAfter.toString());
    for (const BalanceCheck &c : r.checks)
        t += u'\n' + c.text();
    return t;
}

} // namespace

StatementImportDialog::StatementImportDialog(Session &s, ImportPlan plan, QWidget *parent)
    : QDialog(parent), m_s(s), m_plan(std::move(plan))
{
    setWindowTitle(u"Import bankového výpisu"_s);
    auto *layout = new QVBoxLayout(this);
    const int reg = s.year->registerRow(m_plan.account);
    const QString name = reg >= 0 ? s.year->ucpok().text(reg, u"nazov"_s) : QString();
    QStringList ids;
    for (const Statement &st : m_plan.statements)
        if (!st.id.isEmpty())
            ids.append(st.id);
    const QString iban = m_plan.statements.isEmpty() ? QString() : m_plan.statements.front().iban;
    QString headText = u"Účet %1 %2   (%3)"_s.arg(m_plan.account, name, iban);
    if (m_plan.statements.size() > 1)
        headText += u"   výpisy: %1"_s.arg(ids.join(u", "_s));
    auto *head = new QLabel(headText, this);
    head->setObjectName(u"account"_s);
    layout->addWidget(head);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setTabKeyNavigation(false);   // Tab goes on to the buttons
    QStringList headers(ColumnCount);
    headers[Date] = u"Dátum"_s;
    headers[Amount] = u"Suma"_s;
    headers[Code] = u"Kód"_s;
    headers[Partner] = u"Od koho / komu"_s;
    headers[Remittance] = u"Správa pre príjemcu"_s;
    headers[Note] = u"Poznámka"_s;
    headers[PartnerAccount] = u"Účet protistrany"_s;
    headers[Reference] = u"Referencia"_s;
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    fill();
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == Code)
            chooseCode(row);
    });
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == Tick && item->row() < m_plan.lines.size() && !m_plan.lines[item->row()].refused) {
            m_plan.lines[item->row()].ticked = item->checkState() == Qt::Checked;
            updateSummary();
        }
    });

    auto *hint = new QLabel(u"Dvojklik na kód otvorí zoznam kódov. Odškrtnuté položky sa neimportujú."_s, this);
    layout->addWidget(hint);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"summary"_s);
    layout->addWidget(m_summary);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"Importovať"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"import"_s);
    buttons->addButton(u"Zrušiť"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    updateSummary();
    resize(780, 520);
}

void StatementImportDialog::fill()
{
    const QSignalBlocker block(m_table);
    m_table->setRowCount(int(m_plan.lines.size()));
    for (int r = 0; r < m_plan.lines.size(); ++r) {
        const ImportLine &l = m_plan.lines[r];
        auto *tick = new QTableWidgetItem;
        if (l.refused) {
            // Listed for the treasurer to see, never imported.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            tick->setCheckState(l.ticked ? Qt::Checked : Qt::Unchecked);
        }
        m_table->setItem(r, Tick, tick);
        auto cell = [&](int col, const QString &text, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *it = new QTableWidgetItem(text);
            it->setTextAlignment(a);
            m_table->setItem(r, col, it);
        };
        cell(Date, l.entry.date.toString(u"dd.MM.yyyy"_s));
        cell(Amount, l.entry.amount.toString(), Qt::AlignRight | Qt::AlignVCenter);
        cell(Partner, l.entry.counterpartyName);
        cell(PartnerAccount, l.entry.counterpartyAccount);
        cell(Remittance, l.entry.remittance);
        cell(Reference, l.entry.reference);
        cell(Code, l.code);
        cell(Note, l.note);
        for (int c : {Remittance, Note, Reference})
            if (m_table->item(r, c)->toolTip().isEmpty() && !m_table->item(r, c)->text().isEmpty())
                m_table->item(r, c)->setToolTip(m_table->item(r, c)->text());
        // The texts are stored as the journal's code page holds them; the bank's form is a hover away.
        if (l.bankName != l.entry.counterpartyName)
            m_table->item(r, Partner)->setToolTip(u"Vo výpise: %1"_s.arg(l.bankName));
        if (l.bankText != l.entry.remittance)
            m_table->item(r, Remittance)->setToolTip(u"Vo výpise: %1"_s.arg(l.bankText));
        if (l.refused)
            for (int c = Date; c < ColumnCount; ++c)
                m_table->item(r, c)->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        if (!l.code.isEmpty())
            m_table->item(r, Code)->setToolTip(journal::movementName(*m_s.year, l.code));
    }
    // Widths from the texts themselves, not by measuring every cell of the grid (a long
    // statement would take a second to show); the long texts are cut and shown whole on hover.
    const QFontMetrics fm = m_table->fontMetrics();
    int amount = fm.horizontalAdvance(u"Suma"_s);
    for (const ImportLine &l : m_plan.lines)
        amount = std::max(amount, fm.horizontalAdvance(l.entry.amount.toString()));
    m_table->setColumnWidth(Tick, fm.height() + 14);
    m_table->setColumnWidth(Date, fm.horizontalAdvance(u"00.00.0000"_s) + 14);
    m_table->setColumnWidth(Amount, amount + 14);
    m_table->setColumnWidth(Code, fm.horizontalAdvance(u"99999"_s) + 14);
    m_table->setColumnWidth(Partner, fm.averageCharWidth() * 20);
    m_table->setColumnWidth(Remittance, fm.averageCharWidth() * 22);
    m_table->setColumnWidth(Note, fm.averageCharWidth() * 22);
    m_table->setColumnWidth(PartnerAccount, fm.horizontalAdvance(u"SK00 0000 0000 0000 0000 0000"_s) + 14);
    m_table->setColumnWidth(Reference, fm.averageCharWidth() * 16);
}

void StatementImportDialog::chooseCode(int row)
{
    // The method is public, so the row may come from a caller other than the grid's double click.
    if (row < 0 || row >= m_plan.lines.size())
        return;
    ImportLine &l = m_plan.lines[row];
    // The sign of the amount picks the list: -12.50 opens the payment codes, 12.50 the receipt
    // codes, and zero counts as a receipt.
    const journal::CodeList which = l.entry.amount < Money() ? journal::CodeList::Payment : journal::CodeList::Receipt;
    if (const std::optional<QString> code = journal::chooseCode(*m_s.ui, *m_s.year, which, l.code)) {
        // Reached only with a chosen code; otherwise the line keeps its old one. The plan is what
        // gets imported, so it is changed together with the cell. The tick stays as it was.
        l.code = *code;
        m_table->item(row, Code)->setText(l.code);
        m_table->item(row, Code)->setToolTip(journal::movementName(*m_s.year, l.code));
    }
}

void StatementImportDialog::updateSummary()
{
    int n = 0, refused = 0;
    Money sum;
    for (const ImportLine &l : m_plan.lines)
        if (l.refused) {
            ++refused;
        } else if (l.ticked) {
            ++n;
            sum += l.entry.amount;
        }
    QString t = u"Položiek na import: %1, spolu %2"_s.arg(n).arg(sum.toString());
    if (refused > 0)
        t += u", neimportuje sa: %1"_s.arg(refused);
    if (!m_plan.statements.isEmpty() && m_plan.statements.back().closingBalance)
        t += u"    Konečný zostatok výpisu: %1"_s.arg(m_plan.statements.back().closingBalance->toString());
    m_summary->setText(t);
}

int runStatementImport(Session &s, QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, u"Import bankového výpisu"_s, {},
                                                      u"Bankový výpis camt.053 alebo MT940 (*.xml *.XML *.sta *.STA *.mt940 *.txt *.TXT);;Všetky súbory (*)"_s);
    if (path.isEmpty())
        return -1;
    const ReadResult read = readStatementFile(path);
    if (read.statements.isEmpty()) {
        tell(s, ui::Icon::Stop, read.error + u"\nNič sa neimportuje."_s);
        return -1;
    }
    const Statement &st = read.statements.front();
    QString account = accountByIban(*s.year, st.iban);
    if (account.isEmpty()) {
        const QStringList accounts = bankAccounts(*s.year);
        if (accounts.isEmpty()) {
            tell(s, ui::Icon::Stop, u"Otvorený rok nemá žiadny bankový účet (System - Pokladne a účty)."_s);
            return -1;
        }
        ui::PickList list;
        list.title = u"Výpis z účtu %1 - ku ktorému účtu patrí?"_s.arg(st.iban.isEmpty() ? u"?"_s : st.iban);
        list.headers = {u"Účet"_s, u"Názov"_s, u"Číslo účtu / IBAN"_s};
        for (const QString &a : accounts) {
            const int r = s.year->registerRow(a);
            list.rows.append({a, s.year->ucpok().text(r, u"nazov"_s), s.year->ucpok().text(r, u"cislouctu"_s)});
        }
        const std::optional<int> chosen = s.ui->pick(list);
        if (!chosen)
            return -1;
        account = accounts[*chosen];
    }
    ImportPlan plan;
    {
        // Nothing is written while the plan is made: the user may stop it.
        ui::Progress progress(*s.ui, u"Pripravuje sa import výpisu do účtu %1"_s.arg(account), s.year->omra().recordCount(), true);
        plan = planImport(*s.year, account, read.statements, progress.report());
    }
    if (plan.error == QString::fromUtf16(kImportStopped)) {
        tell(s, ui::Icon::Information, plan.error);
        return -1;
    }
    if (!plan.error.isEmpty()) {
        tell(s, ui::Icon::Stop, plan.error);
        return -1;
    }
    StatementImportDialog dialog(s, std::move(plan), parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    ImportOutcome r;
    {
        ui::Progress progress(*s.ui, u"Importujú sa riadky do účtu %1"_s.arg(account), linesToImport(dialog.plan()));
        r = applyImport(*s.year, dialog.plan(), false, changeRecorder(s), progress.report());
    }
    if (!r.error.isEmpty()) {
        tell(s, ui::Icon::Stop, r.error);
        return -1;
    }
    tell(s, r.balancesAgree() ? ui::Icon::Information : ui::Icon::Exclamation,
         u"Importované riadky: %1\n"_s.arg(r.appended) + balanceText(r, account));
    return r.firstRecord;
}

} // namespace omra::bank::gui
