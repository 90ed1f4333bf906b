// The window "Rok v grafoch": the year's charts, one at a time, drawn as the very pages that are
// printed, with a choice of chart, paging through a chart of several pages (the buttons or
// PgUp and PgDn), printing through the print preview and saving the page shown as PNG.
#pragma once

#include "platform/report/document.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace omra::charts::gui {

// A page of a Document drawn to fit the widget, white paper on grey.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr) : QWidget(parent) {}
    // Shows the document's first page.
    void setDocument(const report::Document &doc);
    void setPage(int index);
    int page() const { return m_page; }
    QSize sizeHint() const override { return {900, 640}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    report::Document m_doc;
    int m_page = 0;
};

class ChartWindow : public QDialog
{
    Q_OBJECT
public:
    // `make` lays out the chart of a name ("mesacne"); `print` shows it in the print preview.
    ChartWindow(std::function<report::Document(const QString &name)> make,
                std::function<void(const report::Document &)> print, QWidget *parent = nullptr);
    const report::Document &document() const { return m_doc; }
    QComboBox *chooser() const { return m_choice; }
    void showChart(int index);
    // A chart of many categories has several pages: the page shown (from 0), and paging.
    int page() const;
    void showPage(int index);
    QLabel *pageLabel() const { return m_pageLabel; }
    // Saves the page shown as PNG at `path`; an empty text, else the Slovak reason.
    QString savePng(const QString &path) const;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool pagingKey(QKeyEvent *e);
    void askAndSavePng();

    std::function<report::Document(const QString &)> m_make;
    std::function<void(const report::Document &)> m_print;
    report::Document m_doc;
    QComboBox *m_choice = nullptr;
    PageView *m_view = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
};

} // namespace omra::charts::gui
