// The window "Rok v grafoch": the year's charts, one at a time, drawn as the very page that is
// printed, with a choice of chart, printing through the print preview and saving as PNG.
#pragma once

#include "platform/report/document.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;

namespace omra::charts::gui {

// A page of a Document drawn to fit the widget, white paper on grey.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr) : QWidget(parent) {}
    void setDocument(const report::Document &doc);
    QSize sizeHint() const override { return {900, 640}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    report::Document m_doc;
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
    // Saves the page as PNG at `path`; an empty text, else the Slovak reason.
    QString savePng(const QString &path) const;

private:
    void askAndSavePng();

    std::function<report::Document(const QString &)> m_make;
    std::function<void(const report::Document &)> m_print;
    report::Document m_doc;
    QComboBox *m_choice = nullptr;
    PageView *m_view = nullptr;
};

} // namespace omra::charts::gui
