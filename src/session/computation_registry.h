// The named computations that "omra values" can run (the annual statement, the financial
// statements aid, each member of the tax-return family, the collections, ...). The type lives
// below the subsystems so that each can offer its computations as plain functions; only app/
// fills the registry (app/computation_list.cpp). Each entry runs the same function as its menu
// entry and printout on the open year and returns every value it sets.
#pragma once

#include "session/named_values.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>

namespace omra {

struct Session;

struct ComputationRequest
{
    Session &session;      // with the year open; session.today() is the day the run takes as today
    QDate from, to;        // the period asked for: by default the first and last day of the year
};

struct Computation
{
    QString name;          // "dp25", "uzno", "rocnyvykaz"
    QString title;         // one Slovak line for the command's help
    std::function<NamedValues(const ComputationRequest &)> run;
};

class ComputationRegistry
{
public:
    void add(Computation c) { m_all[c.name] = std::move(c); }
    const Computation *find(const QString &name) const
    {
        auto it = m_all.find(name);
        return it == m_all.end() ? nullptr : &it->second;
    }
    const std::map<QString, Computation> &all() const { return m_all; }

private:
    std::map<QString, Computation> m_all;
};

} // namespace omra
