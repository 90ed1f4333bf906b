// The screen "Stĺpce" of the captions: two tabs, each one row of 44 captions that scrolls
// sideways, the journal screen's on the first and the printed money journal's on the second.
#pragma once

#include "settings/captions_setup.h"

#include <QAbstractTableModel>
#include <QDialog>

class QTabWidget;

namespace omra::settings::gui {

class SetupGridView;

class CaptionRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    CaptionRowModel(CaptionsSetup &setup, CaptionsSetup::Tab tab, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    CaptionsSetup &m_setup;
    CaptionsSetup::Tab m_tab;
};

class CaptionsScreen : public QDialog
{
    Q_OBJECT

public:
    CaptionsScreen(CaptionsSetup &setup, QWidget *parent = nullptr);
    QTabWidget *tabs() const { return m_tabs; }
    SetupGridView *grid(CaptionsSetup::Tab tab) const { return m_grids[int(tab)]; }
    void reject() override;   // Esc and the close box act as "OK"

private:
    void ok();
    CaptionsSetup &m_setup;
    QTabWidget *m_tabs;
    SetupGridView *m_grids[2];
    bool m_closing = false;
};

} // namespace omra::settings::gui
