// The journal screen's form: the screen's title, the year and the line counter, the navigation
// buttons, the line's fields (number, date, register, document, code, text, partner), the money
// pairs and the classification columns with their captions and column numbers, in the order Tab
// visits them. It only lays the widgets out and fills their lists; what the keys and the focus
// do is the screen's, which watches every field and button of the form.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace omra {
struct Session;
}

namespace omra::journal::gui {

class JournalForm : public QWidget
{
    Q_OBJECT
public:
    // `watcher` receives the events of every field and navigation button.
    JournalForm(Session &session, QObject *watcher, QWidget *parent = nullptr);

    // The widget of a field by its name ("datum", "ucet", "p13", ...), and the field a widget is
    // (a field, or the line edit of a text field's list); empty for any other widget.
    QWidget *field(const QString &name) const { return m_fields.value(name); }
    QString fieldOf(const QObject *widget) const { return m_fieldOf.value(widget); }
    const QHash<QString, QWidget *> &fields() const { return m_fields; }
    const QList<QPushButton *> &navigation() const { return m_nav; }

    // What the form shows beside the fields.
    void showHeader(const QString &title, const QString &year, const QString &counter);
    void showLineTexts(const QString &documentId, const QString &movementName);

    // The registers of the open year in the register list (an empty entry first), and the
    // earlier texts in the lists of the text and partner fields.
    void fillRegisters();
    void fillPickLists();

Q_SIGNALS:
    void navigationClicked(int button);
    // A key an amount field did not take, and why.
    void amountRefused(const QString &why);

private:
    QString caption(const QString &field) const;
    QWidget *amountCell(const QString &field, const QString &caption);
    void buildLayout();

    Session &m_session;
    QObject *m_watcher;
    QHash<QString, QWidget *> m_fields;
    QHash<const QObject *, QString> m_fieldOf;
    QList<QPushButton *> m_nav;
    QLabel *m_title = nullptr;
    QLineEdit *m_cido = nullptr, *m_movement = nullptr, *m_year = nullptr, *m_counter = nullptr;
    QComboBox *m_ucet = nullptr, *m_popis = nullptr, *m_nazov2 = nullptr;
};

} // namespace omra::journal::gui
