#include "settings/gui/settings_screen.h"

#include "settings/gui/screen_texts.h"
#include "settings/gui/ok_row.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace omra::settings::gui {

namespace {

// An option group of two: option 1 and 2 of a numeric setting; another value selects neither.
QButtonGroup *optionGroup(QWidget *parent, QBoxLayout *into, const QString &first, const QString &second, int value)
{
    auto *group = new QButtonGroup(parent);
    int id = 1;
    for (const QString &text : {first, second}) {
        auto *b = new QRadioButton(text, parent);
        group->addButton(b, id);
        b->setChecked(id == value);
        into->addWidget(b);
        ++id;
    }
    return group;
}

} // namespace

SettingsScreen::SettingsScreen(GeneralSettings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setWindowTitle(u"Nastavenia"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *dateBox = new QVBoxLayout;
    dateBox->addWidget(fixedText(u"Pri novom zázname ponúkať dátum:"_s, this, true));
    auto *dateOptions = new QVBoxLayout;
    dateOptions->setContentsMargins(20, 0, 0, 0);
    m_date = optionGroup(this, dateOptions, u"aktuálny (systémový)"_s, u"posledný použitý"_s, settings.offeredDate());
    dateBox->addLayout(dateOptions);
    layout->addLayout(dateBox);
    layout->addSpacing(10);

    layout->addWidget(fixedText(u"Rýchly údaj pre Popis účtovnej operácie"_s, this, true));
    auto *quick = new QGridLayout;
    quick->setContentsMargins(20, 0, 0, 0);
    m_f11 = new QLineEdit(settings.quickText(11), this);
    m_f12 = new QLineEdit(settings.quickText(12), this);
    for (QLineEdit *e : {m_f11, m_f12}) {
        e->setMaxLength(40);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 42);
    }
    quick->addWidget(fixedText(u"klávesa F11"_s, this), 0, 0);
    quick->addWidget(m_f11, 0, 1);
    quick->addWidget(fixedText(u"klávesa F12"_s, this), 1, 0);
    quick->addWidget(m_f12, 1, 1);
    quick->setColumnStretch(2, 1);
    layout->addLayout(quick);
    connect(m_f11, &QLineEdit::editingFinished, this, [this] { m_settings.setQuickText(11, m_f11->text()); });
    connect(m_f12, &QLineEdit::editingFinished, this, [this] { m_settings.setQuickText(12, m_f12->text()); });
    layout->addSpacing(10);

    layout->addWidget(fixedText(u"Číslo dokladu pre bankové účty pri novom zázname:"_s, this, true));
    auto *numbering = new QVBoxLayout;
    numbering->setContentsMargins(20, 0, 0, 0);
    numbering->addWidget(fixedText(u"— nastavte v menu  System\\Pokladne a účty, stĺpec Cd"_s, this));
    numbering->addWidget(fixedText(u"(pri mesačných výpisoch zvoľte 2)"_s, this));
    layout->addLayout(numbering);
    layout->addSpacing(10);

    layout->addWidget(fixedText(u"Použitie pre:"_s, this, true));
    auto *usageOptions = new QHBoxLayout;
    usageOptions->setContentsMargins(20, 0, 0, 0);
    m_usage = optionGroup(this, usageOptions, u"farnosť"_s, u"komunitu"_s, settings.usage());
    usageOptions->addStretch();
    layout->addLayout(usageOptions);

    connect(m_date, &QButtonGroup::idClicked, this, [this](int id) { m_settings.setOfferedDate(id); });
    connect(m_usage, &QButtonGroup::idClicked, this, [this](int id) { m_settings.setUsage(id); });

    layout->addStretch();
    layout->addLayout(okRow(this, [this] { ok(); }));
}

void SettingsScreen::ok()
{
    if (m_closing)
        return;
    // A quick text still being typed counts as confirmed.
    m_settings.setQuickText(11, m_f11->text());
    m_settings.setQuickText(12, m_f12->text());
    m_settings.ok();
    m_closing = true;
    accept();
}

void SettingsScreen::reject() { ok(); }

} // namespace omra::settings::gui
