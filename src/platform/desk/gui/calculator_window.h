// The desk calculator ("Kalkulačka"): a small tool window over CalculatorEngine, and the
// calculator of the run whose last result the journal's money fields take with F9 and F5.
#pragma once

#include "platform/desk/calculator.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace omra::desk {

class CalculatorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CalculatorWindow(CalculatorEngine &engine, QWidget *parent = nullptr);

    // Presses one key of the calculator by its caption: "0".."9", ",", "+", "−", "×", "÷", "=", "C", "←".
    void press(const QString &key);
    QString displayText() const;

Q_SIGNALS:
    void resultChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    CalculatorEngine &m_engine;
    QLineEdit *m_display = nullptr;
};

// One calculator for the whole run: it keeps its state and last result between openings.
// The shell owns it; the journal screen reads lastResult() for F9 and F5.
class DeskCalculator
{
public:
    DeskCalculator() = default;
    ~DeskCalculator();
    DeskCalculator(const DeskCalculator &) = delete;
    DeskCalculator &operator=(const DeskCalculator &) = delete;

    // Shows the window (creating it the first time) and gives it the focus.
    void open(QWidget *parent = nullptr);
    Money lastResult() const { return m_engine.lastResult(); }
    CalculatorEngine &engine() { return m_engine; }
    CalculatorWindow *window() const { return m_window; }

private:
    CalculatorEngine m_engine;
    QPointer<CalculatorWindow> m_window;
};

} // namespace omra::desk
