// Pagination: bands over records into pages of draw items.
#include "platform/report/engine.h"

#include "platform/core/shipped_files.h"
#include "platform/report/script.h"
#include "platform/report/text_fit.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <cmath>
#include <optional>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace omra::report {

namespace {

// A field's text longer than this is not printed: no page holds it, and laying it out would
// take minutes.
constexpr qsizetype maxTextLength = 10000;

// A band that takes longer than this to lay out (a huge text to measure, many slow
// expressions) stops the print. One expression alone is stopped sooner (Script::timeLimitMs).
constexpr int bandTimeLimitMs = 10000;

struct RenderStopped
{
    QString where;
    QString reason;   // empty: the band took too long
};

// The items are placed relative to the band's own top-left corner; emit moves them to their place
// on the page. The height can exceed the layout's when a text has grown.
struct BandOutput
{
    double height = 0;
    std::vector<DrawItem> items;
};

struct VarState
{
    int64_t cents = 0;
    int64_t count = 0;
};

// The fits of the texts each element showed, kept from the pass that counts a run's pages to
// the one that prints them: the same text in the same element fits the same way. Up to a
// budget of characters; past it, only the texts already kept are found.
struct FitMemo
{
    static constexpr qsizetype budget = qsizetype(1) << 22;
    std::unordered_map<const Element *, QHash<QString, FittedText>> fits;
    qsizetype chars = 0;
};

class Runner
{
public:
    Runner(const Layout &l, const RecordSource &src, const QVariantMap &values, const RunOptions &opt,
           FitMemo *shared = nullptr)
        : L(l), S(src), opt(opt), memo(shared ? *shared : ownMemo)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            js.setGlobal(it.key(), it.value());
        collectNeededFields();
        vars.resize(L.variables.size());
    }

    // With a sink, each page goes to it as soon as it is complete and the document keeps none.
    Document run(int totalPages, PageSink *pageSink = nullptr)
    {
        begin(totalPages, pageSink);
        advance({});
        return std::move(doc);
    }

    // The document's frame goes to the sink and the first page is begun; the records follow
    // with advance().
    void begin(int totalPages, PageSink *pageSink)
    {
        sink = pageSink;
        js.setGlobal(u"_pages"_s, QJSValue(totalPages));
        doc.title = L.name;
        doc.info = opt.info;
        if (doc.info.title.isEmpty())
            doc.info.title = L.name;
        doc.paperSize = QSizeF(L.paperWidth(), L.paperHeight());
        doc.landscape = L.orientation == Orientation::Landscape;
        if (sink)
            sink->begin(doc);
        publishVars();
        groupKeys();
        restart();
    }

    // Where the run stands at the top of a record (or before the summary, at the record count):
    // laying out on from there gives the same pages again. `record` -1 is the run's start.
    struct Resume
    {
        int record = -1;
        int pageNo = 0;
        double y = 0, limit = 0;
        bool pageHasContent = false, pendingBreak = false;
        int continuing = 0;
        std::vector<VarState> vars;
    };

    // Back to where `at` was taken. The page in progress there comes out again without what was
    // placed on it before that point: only the pages after it are whole.
    void resume(const Resume &at)
    {
        if (at.record < 0) {
            restart();
            return;
        }
        vars = at.vars;
        pageNo = at.pageNo;
        y = at.y;
        limit = at.limit;
        pageHasContent = at.pageHasContent;
        pendingBreak = at.pendingBreak;
        continuing = at.continuing;
        doc.pages.clear();
        doc.pages.emplace_back();
        js.set(pageSlot, QJSValue(pageNo));
        publishVars();
        cursor = at.record;
    }

    // Lays out the records from the cursor on, and the summary after them, until `stopHere`
    // (asked at the top of each record and before the summary) says to stop; true when the run
    // is complete. The page each start of a page falls in is noted in `resumePoints`, if set.
    bool advance(const std::function<bool()> &stopHere)
    {
        while (cursor <= recordCount) {
            if (stopHere && stopHere())
                return false;
            top.record = cursor;
            top.pageNo = pageNo;
            top.y = y;
            top.limit = limit;
            top.pageHasContent = pageHasContent;
            top.pendingBreak = pendingBreak;
            top.continuing = continuing;
            top.vars = vars;
            if (cursor < recordCount)
                layOutRecord(cursor);
            else
                finish();
            ++cursor;
        }
        return true;
    }

    bool complete() const { return cursor > recordCount; }
    int cursorRecord() const { return cursor; }

    // The resume points of the pages from the second on: element k is where page k + 2 begins.
    void noteResumePoints(std::vector<Resume> *points) { resumePoints = points; }

    // Every record's group values, computed once and shared with another run of the same layout
    // over the same records (with the messages they gave).
    struct GroupKeys
    {
        std::vector<std::vector<QString>> keys;
        QStringList messages;
        QSet<QString> reported;
    };
    std::shared_ptr<const GroupKeys> groupKeys()
    {
        if (!keys) {
            auto k = std::make_shared<GroupKeys>();
            const qsizetype before = doc.messages.size();
            const QSet<QString> reportedBefore = reported;
            k->keys = groupKeysOfRecords(S.count());
            k->messages = doc.messages.mid(before);
            for (const QString &r : reported)
                if (!reportedBefore.contains(r))
                    k->reported.insert(r);
            keys = std::move(k);
        }
        return keys;
    }
    void useGroupKeys(std::shared_ptr<const GroupKeys> k)
    {
        keys = std::move(k);
        doc.messages << keys->messages;
        reported.unite(keys->reported);
    }

    // A pass that only counts pages: what cannot change a band's height (the text of a field
    // that does not stretch) is not worked out, unless an expression may assign.
    void countOnly() { measuring = directFields; }

    // Some expression may assign: the script then holds what the records before left in it, so
    // a run can only go on or start afresh, and the group values are not shared.
    bool assigns() const { return !directFields; }

    const Document &document() const { return doc; }

    // Counted as pages start, so the number is right even when a sink has taken the pages out of
    // the document.
    int pages() const { return pageNo; }

    bool usesPageCount() const { return needsPages; }

private:
    const Layout &L;
    const RecordSource &S;
    const RunOptions &opt;
    Script js;
    Document doc;
    std::vector<VarState> vars;
    QSet<QString> reported;
    bool needsPages = false;
    const int rowSlot = js.slot(u"_row"_s);
    const int pageSlot = js.slot(u"_page"_s);
    std::vector<int> varSlots;
    std::vector<std::optional<int64_t>> published;   // each variable's value as last handed over

    // Fields handed to the script: (index in the source, global name or alias, property in alias)
    struct Needed { int index; QString alias; QString name; int slot; };
    std::vector<Needed> needed;
    std::vector<QVariant> currentRaw;   // the values of `needed` for the record at hand
    std::vector<QJSValue> current;      // ... as script values, made when first asked for
    std::vector<char> converted;        // whether `current` holds the record's value
    std::vector<char> scripted;         // whether an expression the script evaluates may read it
    bool directFields = false;
    std::vector<size_t> groupFields;   // the fields that the groups' expressions name
    std::vector<int> groupDirect;      // for each group, the field its expression names alone, or -1
    std::vector<char> groupPure;       // for each group, whether its value follows from its fields alone
    std::vector<int> groupOneField;    // for each group, the one field it names, or -1
    std::vector<int> varFields;      // for each variable, the field its expression names alone, or -1
    // A QJSValue refers to its script object, so setting a property here also changes the object
    // that the script knows under the alias.
    QHash<QString, QJSValue> aliasObjects;

    // What a band's element gives again and again: its font, the text of an expression without
    // a name in it, and the fit of the text it showed last.
    struct Repeated
    {
        std::optional<Font> font;
        std::optional<QString> constant;
        QString fitted;
        std::optional<FittedText> fit;
        int direct = -2;   // the field its expression names alone; -1 none, -2 not looked at yet
        QHash<QString, FittedText> *fits = nullptr;   // in the memo
    };
    std::unordered_map<const Element *, Repeated> repeated;
    FitMemo ownMemo;
    FitMemo &memo;

    PageSink *sink = nullptr;
    std::shared_ptr<const GroupKeys> keys;
    int recordCount = 0;
    int cursor = 0;                  // the record laid out next; recordCount: the summary
    Resume top;                      // where the record being laid out began
    std::vector<Resume> *resumePoints = nullptr;
    bool measuring = false;

    // Page state
    int pageNo = 0;
    double y = 0;
    double limit = 0;
    bool pageHasContent = false;
    bool pendingBreak = false;
    // The outer groups that go on at the band being placed: a page break prints their
    // continuation bands under the page header.
    int continuing = 0;

    // The outermost group whose value differs between records a and b; G when none does.
    int firstChange(int a, int b) const
    {
        const int G = int(L.groups.size());
        for (int g = 0; g < G; ++g)
            if (keys->keys[size_t(a)][size_t(g)] != keys->keys[size_t(b)][size_t(g)])
                return g;
        return G;
    }

    // Back to the first record, nothing laid out, the first page begun.
    void restart()
    {
        recordCount = S.count();
        vars.assign(L.variables.size(), VarState{});
        pageNo = 0;
        continuing = 0;
        doc.pages.clear();
        publishVars();
        if (recordCount > 0)
            setRow(0);
        else
            setBlankRow();
        js.set(rowSlot, QJSValue(recordCount > 0 ? 1 : 0));
        cursor = 0;
        top = Resume{};
        startPage(true);
    }

    void layOutRecord(int r)
    {
        const int n = recordCount;
        const int G = int(L.groups.size());
        setRow(r);
        js.set(rowSlot, QJSValue(r + 1));
        // The groups from `starts` inwards begin at this record, those from `ends` inwards end
        // with it.
        const int starts = r == 0 ? 0 : firstChange(r - 1, r);
        const int ends = r == n - 1 ? 0 : firstChange(r, r + 1);
        for (int g = starts; g < G; ++g) {
            resetVars(Variable::Reset::Group, L.groups[size_t(g)].name);
            if (L.groups[size_t(g)].newPage && r > 0 && g == starts)
                pendingBreak = true;
        }
        publishVars();
        if (starts < G || ends < G || r == n - 1)
            keepTogether(starts, ends, r == n - 1);
        for (int g = starts; g < G; ++g) {
            continuing = g;
            if (L.groups[size_t(g)].header)
                placeBand(*L.groups[size_t(g)].header, u"hlavička skupiny \"%1\""_s.arg(L.groups[size_t(g)].name));
        }
        continuing = G;
        const std::vector<VarState> before = vars;
        addRowToVars();
        if (L.detail)
            placeBand(*L.detail, u"detail"_s, &before);
        for (int g = G - 1; g >= ends; --g) {
            continuing = g + 1;
            if (L.groups[size_t(g)].footer)
                placeBand(*L.groups[size_t(g)].footer, u"päta skupiny \"%1\""_s.arg(L.groups[size_t(g)].name));
        }
    }

    void finish()
    {
        continuing = 0;
        if (L.summary)
            placeBand(*L.summary, u"súhrn"_s);
        endPage();
        handOverPage();
    }

    // Each record's group values, outermost first.
    std::vector<std::vector<QString>> groupKeysOfRecords(int n)
    {
        std::vector<std::vector<QString>> keys(size_t(n), std::vector<QString>(L.groups.size()));
        if (L.groups.empty())
            return keys;
        std::vector<QHash<QString, QString>> groupValues(L.groups.size());
        for (int r = 0; r < n; ++r) {
            // Only what the groups name: no other field can be read by their expressions.
            bool changed = false;
            for (const size_t k : groupFields)
                changed = setField(k, S.value(r, needed[k].index)) || changed;
            js.set(rowSlot, QJSValue(r + 1));
            for (size_t g = 0; g < L.groups.size(); ++g) {
                QHash<QString, QString> *known = nullptr;
                if (groupPure[g]) {
                    if (r > 0 && !changed) {
                        keys[size_t(r)][g] = keys[size_t(r) - 1][g];
                        continue;
                    }
                    // A code that comes back gives the value it gave before.
                    const int k = groupOneField[g];
                    if (k >= 0 && currentRaw[size_t(k)].metaType() == QMetaType::fromType<QString>()) {
                        known = &groupValues[g];
                        const auto found = known->constFind(currentRaw[size_t(k)].toString());
                        if (found != known->cend()) {
                            keys[size_t(r)][g] = *found;
                            continue;
                        }
                        if (known->size() > 4096)
                            known->clear();
                    }
                }
                const Group &group = L.groups[g];
                const QJSValue v = groupDirect[g] >= 0 ? currentValue(size_t(groupDirect[g])) : js.eval(group.expression);
                if (v.isError())
                    report(u"skupina \"%1\""_s.arg(group.name), scriptErrorText(v, group.expression),
                           u"group:"_s + QString::number(g), group.source.line);
                keys[size_t(r)][g] = v.isDate() ? v.toDateTime().toString(Qt::ISODate) : v.toString();
                if (known)
                    known->insert(currentRaw[size_t(groupOneField[g])].toString(), keys[size_t(r)][g]);
            }
        }
        return keys;
    }

    // The height a band takes as it would print now; 0 when it does not print.
    double heightNow(const Band &band, const QString &where)
    {
        if (!truthy(band.printWhen, where, where, band.source.line)) return 0;
        return renderBand(band, where).height;
    }

    // Before the headers of the groups from `starts`, the current record and the footers of the
    // groups from `ends` (and the summary after the last record): when they do not all fit on
    // what is left of the page but do on a new one, the new page starts here, so that no header
    // is left alone at a page's bottom and no total opens a page alone.
    void keepTogether(int starts, int ends, bool last)
    {
        if (pendingBreak || !pageHasContent)
            return;
        const int G = int(L.groups.size());
        double need = 0;
        for (int g = starts; g < G; ++g)
            if (const auto &h = L.groups[size_t(g)].header)
                need += heightNow(*h, u"hlavička skupiny \"%1\""_s.arg(L.groups[size_t(g)].name));
        const std::vector<VarState> before = vars;
        addRowToVars();
        if (L.detail)
            need += heightNow(*L.detail, u"detail"_s);
        for (int g = G - 1; g >= ends; --g)
            if (const auto &f = L.groups[size_t(g)].footer)
                need += heightNow(*f, u"päta skupiny \"%1\""_s.arg(L.groups[size_t(g)].name));
        // A summary that opens its own page is not kept with anything.
        const bool keepSummary = last && L.summary && !L.summary->newPageBefore;
        const double withSummary = need + (keepSummary ? heightNow(*L.summary, u"súhrn"_s) : 0);
        vars = before;
        publishVars();
        // What a new page has below its page header and the continuation bands of the outer groups.
        double fresh = limit - L.marginTop - (L.pageHeader ? L.pageHeader->height : 0);
        for (int g = 0; g < starts; ++g)
            if (const auto &c = L.groups[size_t(g)].continued)
                fresh -= c->height;
        const double room = limit - y;
        const bool fitsAll = withSummary <= room + 1e-9;
        const bool fitsGroup = need <= room + 1e-9;
        if ((!fitsAll && withSummary <= fresh + 1e-9) || (!fitsGroup && need <= fresh + 1e-9)) {
            continuing = starts;
            breakPage();
        }
    }

    void collectNeededFields()
    {
        QSet<QString> ids;
        std::vector<QString> all;
        for (const Band *b : L.bands()) {
            all.push_back(b->printWhen);
            for (const Element &e : b->elements) {
                all.push_back(e.expression);
                all.push_back(e.printWhen);
            }
        }
        for (const Group &g : L.groups) all.push_back(g.expression);
        for (const Variable &v : L.variables) all.push_back(v.expression);
        for (const QString &s : all)
            for (const QString &id : identifiersIn(s))
                ids.insert(id);
        needsPages = ids.contains(u"_pages"_s);
        // A field named alone is taken as the record holds it, without running the script,
        // unless some expression may assign or delete (the name could then hold something else).
        // A date's setters change it in place, which an assignment would show.
        static const QRegularExpression assigns(u"(^|[^=!<>])=($|[^=])|\\+\\+|--|\\bdelete\\b|\\.set[A-Z]"_s);
        directFields = std::none_of(all.begin(), all.end(), [](const QString &x) { return x.contains(assigns); });
        const QStringList names = S.fieldNames();
        for (int i = 0; i < names.size(); ++i) {
            const QString &n = names[i];
            const int dot = n.indexOf(u'.');
            if (dot < 0) {
                if (ids.contains(n)) needed.push_back({i, QString(), n, js.slot(n)});
            } else {
                const QString alias = n.left(dot);
                if (!ids.contains(alias)) continue;
                if (!aliasObjects.contains(alias)) {
                    QJSValue o = js.engine().newObject();
                    aliasObjects.insert(alias, o);
                    js.setGlobal(alias, o);
                }
                needed.push_back({i, alias, n.mid(dot + 1), js.slot(n.mid(dot + 1), aliasObjects.value(alias))});
            }
        }
        current.resize(needed.size());
        currentRaw.resize(needed.size());
        converted.resize(needed.size());
        // The names that expressions the script evaluates mention: a field named only alone, as
        // a whole expression, is never handed to the script. Unless the global object can be
        // reached without a name.
        std::vector<QString> evaluated;   // all but the expressions that may be taken directly
        for (const Band *b : L.bands()) {
            evaluated.push_back(b->printWhen);
            for (const Element &e : b->elements) {
                if (e.kind != ElementKind::Field || directField(e.expression) < 0)
                    evaluated.push_back(e.expression);
                evaluated.push_back(e.printWhen);
            }
        }
        for (const Group &g : L.groups)
            if (directField(g.expression) < 0) evaluated.push_back(g.expression);
        for (const Variable &v : L.variables)
            if (directField(v.expression) < 0) evaluated.push_back(v.expression);
        QSet<QString> scriptIds;
        for (const QString &x : evaluated)
            for (const QString &id : identifiersIn(x))
                scriptIds.insert(id);
        static const QStringList reachGlobals{u"this"_s, u"globalThis"_s, u"eval"_s, u"Function"_s, u"with"_s};
        const bool allScripted = !directFields || std::any_of(reachGlobals.begin(), reachGlobals.end(),
                                                                [&](const QString &n) { return scriptIds.contains(n); });
        for (const Needed &f : needed)
            scripted.push_back(allScripted || scriptIds.contains(f.alias.isEmpty() ? f.name : f.alias));
        QSet<QString> groupIds;
        // While the groups' values are found, only the fields and _row change: an expression
        // that names nothing else (but the names of properties and the helpers) gives the same
        // value for the same fields.
        QSet<QString> steady{u"true"_s, u"false"_s, u"null"_s, u"undefined"_s, u"typeof"_s, u"instanceof"_s,
                             u"String"_s, u"Number"_s, u"parseInt"_s, u"parseFloat"_s, u"isNaN"_s, u"isFinite"_s};
        for (const QString &h : helperNames()) steady.insert(h);
        for (const Needed &f : needed) steady.insert(f.alias.isEmpty() ? f.name : f.alias);
        for (const Variable &v : L.variables) steady.insert(v.name);
        static const QRegularExpression word(u"[A-Za-z_$][A-Za-z0-9_$]*"_s);
        for (const Group &g : L.groups) {
            groupDirect.push_back(directField(g.expression));
            bool pure = directFields;
            QSet<QString> ids;
            for (auto it = word.globalMatch(g.expression); it.hasNext();) {
                const auto m = it.next();
                ids.insert(m.captured());
                const bool property = m.capturedStart() > 0 && g.expression.at(m.capturedStart() - 1) == u'.';
                if (!property && !steady.contains(m.captured()))
                    pure = false;
            }
            groupPure.push_back(pure);
            std::vector<int> named;
            for (size_t k = 0; k < needed.size(); ++k)
                if (ids.contains(needed[k].alias.isEmpty() ? needed[k].name : needed[k].alias))
                    named.push_back(int(k));
            groupOneField.push_back(named.size() == 1 ? named[0] : -1);
            groupIds.unite(ids);
        }
        const bool groupsReachAll = std::any_of(reachGlobals.begin(), reachGlobals.end(),
                                                [&](const QString &n) { return groupIds.contains(n); });
        for (size_t k = 0; k < needed.size(); ++k)
            if (groupsReachAll || groupIds.contains(needed[k].alias.isEmpty() ? needed[k].name : needed[k].alias))
                groupFields.push_back(k);
        for (const Variable &v : L.variables)
            varSlots.push_back(js.slot(v.name));
    }

    // A record's value of field k, for the script and for the fields named alone. A value equal
    // to the one set before is set again only when an expression may have changed it.
    // Whether it was set.
    bool setField(size_t k, const QVariant &raw)
    {
        QVariant &was = currentRaw[k];
        if (directFields && was.isValid() && raw.metaType() == was.metaType() && raw.metaType() != QMetaType::fromType<double>()
            && raw == was)
            return false;
        was = raw;
        converted[k] = false;
        if (scripted[k])
            js.set(needed[k].slot, currentValue(k));
        return true;
    }

    const QJSValue &currentValue(size_t k)
    {
        if (!converted[k]) {
            current[k] = js.toJs(currentRaw[k]);
            converted[k] = true;
        }
        return current[k];
    }

    void setRow(int r)
    {
        for (size_t k = 0; k < needed.size(); ++k)
            setField(k, S.value(r, needed[k].index));
    }

    void setBlankRow()
    {
        for (size_t k = 0; k < needed.size(); ++k)
            setField(k, S.blankValue(needed[k].index));
    }

    // The field that `expression` names alone (an index into `needed`), -1 when it is more.
    int directField(const QString &expression) const
    {
        if (!directFields)
            return -1;
        const QString name = expression.trimmed();
        for (const Variable &v : L.variables)
            if (v.name == name)
                return -1;
        for (size_t k = 0; k < needed.size(); ++k)
            if (needed[k].alias.isEmpty() && needed[k].name == name)
                return int(k);
        return -1;
    }

    // One message per faulty part: the layout, its file and line, the part and what is wrong.
    void report(const QString &where, const QString &error, const QString &key, int line)
    {
        // The key names the faulty part and not the record, so an expression that fails on a
        // thousand records gives one message. In a two-pass run the second Runner starts with an
        // empty set and only its messages are returned.
        if (reported.contains(key)) return;
        reported.insert(key);
        QString file = L.source.path;
        if (!opt.programDir.isEmpty() && !file.isEmpty()) {
            // Named below the program folder, or below the shipped files' folder for a shipped layout.
            for (const QString &base : {opt.programDir, shippedFilesDir()}) {
                const QString rel = base.isEmpty() ? QString() : QDir(base).relativeFilePath(file);
                if (!rel.isEmpty() && !rel.startsWith(u".."_s)) {
                    file = rel;
                    break;
                }
            }
        }
        QString at = file;
        if (line > 0) at += (at.isEmpty() ? QString() : u", "_s) + u"riadok %1"_s.arg(line);
        doc.messages << (at.isEmpty() ? u"Zostava %1, %2: %3"_s.arg(L.name, where, error)
                                      : u"Zostava %1 (%2), %3: %4"_s.arg(L.name, at, where, error));
    }

    // A variable whose value is the one handed over before is not handed over again, unless an
    // expression may have changed it in the script.
    void publishVars()
    {
        published.resize(vars.size());
        for (size_t i = 0; i < vars.size(); ++i) {
            const Variable &v = L.variables[i];
            const bool sum = v.kind == Variable::Kind::Sum;
            const int64_t value = sum ? vars[i].cents : vars[i].count;
            if (directFields && published[i] == value)
                continue;
            published[i] = value;
            js.set(varSlots[i], sum ? QJSValue(double(value) / 100.0) : QJSValue(double(value)));
        }
    }

    // Changes only the stored state; callers must run publishVars afterwards before the script
    // sees the zeros.
    void resetVars(Variable::Reset kind, const QString &group = {})
    {
        for (size_t i = 0; i < vars.size(); ++i) {
            const Variable &v = L.variables[i];
            if (v.reset == kind && (kind != Variable::Reset::Group || v.resetGroup == group))
                vars[i] = {};
        }
    }

    void addRowToVars()
    {
        if (varFields.size() != vars.size()) {
            varFields.clear();
            for (size_t i = 0; i < vars.size(); ++i)
                varFields.push_back(directField(L.variables[i].expression));
        }
        for (size_t i = 0; i < vars.size(); ++i) {
            const Variable &v = L.variables[i];
            const auto value = [&] { return varFields[i] >= 0 ? currentValue(size_t(varFields[i])) : js.eval(v.expression); };
            if (v.kind == Variable::Kind::Count) {
                if (v.expression.trimmed().isEmpty()) { ++vars[i].count; continue; }
                const QJSValue r = value();
                if (r.isError()) report(u"premenná \"%1\""_s.arg(v.name), scriptErrorText(r, v.expression), u"var:"_s + v.name, v.source.line);
                else if (r.toBool()) ++vars[i].count;
                continue;
            }
            const QJSValue r = value();
            if (r.isError()) {
                report(u"premenná \"%1\""_s.arg(v.name), scriptErrorText(r, v.expression), u"var:"_s + v.name, v.source.line);
                continue;
            }
            if (r.isUndefined() || r.isNull() || (r.isString() && r.toString().trimmed().isEmpty()))
                continue;
            const double d = r.toNumber();
            if (!std::isfinite(d) || std::fabs(d) > 9e13) {
                report(u"premenná \"%1\""_s.arg(v.name), u"hodnota \"%1\" nie je suma"_s.arg(r.toString()), u"var:"_s + v.name, v.source.line);
                continue;
            }
            // Each value is rounded to cents before it is added: the sum is exact.
            vars[i].cents += std::llround(d * 100.0);
            ++vars[i].count;
        }
        publishVars();
    }

    // An empty condition means yes. One that fails also means yes, with a message, so a mistake in
    // a condition does not make a part of the printout vanish.
    bool truthy(const QString &expr, const QString &where, const QString &key, int line)
    {
        if (expr.trimmed().isEmpty()) return true;
        const QJSValue v = js.eval(expr);
        if (v.isError()) {
            report(where + u" (podmienka tlače)"_s, scriptErrorText(v, expr), key + u":when"_s, line);
            return true;
        }
        return v.toBool();
    }

    QString elementLabel(const Element &e, int index) const
    {
        if (!e.name.isEmpty()) return u"prvok \"%1\""_s.arg(e.name);
        if (e.kind == ElementKind::Field) return u"prvok č. %1 (%2)"_s.arg(index + 1).arg(e.expression);
        return u"prvok č. %1"_s.arg(index + 1);
    }

    // Lays out a band; one that takes too long stops the print.
    BandOutput renderBand(const Band &band, const QString &where)
    {
        QElapsedTimer timer;
        timer.start();
        BandOutput out = layOutBand(band, where);
        if (js.spent())
            throw RenderStopped{where, js.spentReason()};
        if (timer.elapsed() > bandTimeLimitMs)
            throw RenderStopped{where, {}};
        return out;
    }

    BandOutput layOutBand(const Band &band, const QString &where)
    {
        BandOutput out;
        out.height = band.height;
        out.items.reserve(band.elements.size());
        struct Pending { size_t item; const Element *e; };
        std::vector<Pending> stretchy;
        // How much each text grew past its height in the layout.
        std::vector<double> growth(band.elements.size(), 0);
        bool anyGrowth = false;
        // The element each item was drawn for, to move the items below a grown text.
        std::vector<size_t> itemElement;
        itemElement.reserve(band.elements.size() + 4);
        auto noteItems = [&](size_t elementIndex) { itemElement.resize(out.items.size(), elementIndex); };
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const Element &e = band.elements[i];
            // Named only when something is reported: most bands report nothing.
            const auto key = [&]() -> QString { return where + u'#' + QString::number(i); };
            const auto label = [&]() -> QString { return where + u", "_s + elementLabel(e, int(i)); };
            if (!e.printWhen.trimmed().isEmpty() && !truthy(e.printWhen, label(), key(), e.source.line)) continue;
            Repeated &seen = repeated[&e];
            DrawItem it;
            it.rect = QRectF(e.x, e.y, e.width, e.height);
            it.element = e.name;
            switch (e.kind) {
            case ElementKind::Text:
            case ElementKind::Field: {
                it.kind = DrawItem::Kind::Text;
                if (e.kind == ElementKind::Text) {
                    it.text = e.text;
                } else if (measuring && !e.stretch) {
                    // A field that does not stretch keeps the band's height whatever it shows.
                } else if (seen.constant) {
                    it.text = *seen.constant;
                } else if (seen.direct == -2 ? (seen.direct = directField(e.expression)) >= 0 : seen.direct >= 0) {
                    const size_t k = size_t(seen.direct);
                    const std::optional<QString> t = js.formatRaw(currentRaw[k], e.format);
                    it.text = t ? *t : js.format(currentValue(k), e.format, e.blankZero);
                } else {
                    const QJSValue v = js.eval(e.expression);
                    if (v.isError()) report(label(), scriptErrorText(v, e.expression), key(), e.source.line);
                    it.text = js.format(v, e.format, e.blankZero);
                    // An expression without a name in it gives the same text every time.
                    if (!v.isError() && !js.spent() && identifiersIn(e.expression).isEmpty())
                        seen.constant = it.text;
                }
                if (it.text.size() > maxTextLength) {
                    report(label(), u"text má %1 znakov, viac ako sa zmestí na stranu (%2); prvok sa netlačí"_s
                                      .arg(it.text.size()).arg(maxTextLength), key() + u":long"_s, e.source.line);
                    it.text.clear();
                }
                if (!seen.font)
                    seen.font = L.fontFor(e);
                it.font = *seen.font;
                it.align = e.align;
                it.valign = e.valign;
                it.wrap = e.wrap;
                const double pad = std::min({e.padding, e.width / 2, e.height / 2});
                it.rect.adjust(pad, pad, -pad, -pad);
                QRectF r(e.x, e.y, e.width, e.height);   // the element's box, for its border
                if (!it.text.isEmpty()) {
                    // The same text in the same element fits the same way: measured once.
                    if (!seen.fit || seen.fitted != it.text) {
                        if (!seen.fits)
                            seen.fits = &memo.fits[&e];
                        auto known = seen.fits->constFind(it.text);
                        if (known != seen.fits->cend()) {
                            seen.fit = *known;
                        } else {
                            seen.fit = fitText(it.font, it.text, it.rect.width(), it.rect.height(), fontFloor(e, it.font.size),
                                               e.wrap, e.stretch);
                            if (memo.chars + it.text.size() <= FitMemo::budget) {
                                memo.chars += it.text.size();
                                seen.fits->insert(it.text, *seen.fit);
                            }
                        }
                        seen.fitted = it.text;
                    }
                    const FittedText &f = *seen.fit;
                    if (f.measured) {
                        // The lines are broken here, once for every device the page is drawn on.
                        it.text = f.text;
                        it.font.size = f.fontSize;
                        it.wrap = false;
                    }
                    const bool lines = e.wrap || f.text.contains(u'\n');
                    if (e.stretch && lines && f.heightMm > it.rect.height()) {
                        growth[i] = f.heightMm - it.rect.height();
                        it.rect.setHeight(f.heightMm);
                        r.setHeight(r.height() + growth[i]);
                        anyGrowth = true;
                    }
                }
                out.items.push_back(std::move(it));
                auto line = [&](QPointF a, QPointF b) {
                    DrawItem l;
                    l.kind = DrawItem::Kind::Line;
                    l.element = e.name;
                    l.rect = QRectF(a, b);
                    l.penWidth = e.borderWidth;
                    out.items.push_back(l);
                };
                if (e.border.top) line(r.topLeft(), r.topRight());
                if (e.border.bottom) line(r.bottomLeft(), r.bottomRight());
                if (e.border.left) line(r.topLeft(), r.bottomLeft());
                if (e.border.right) line(r.topRight(), r.bottomRight());
                noteItems(i);
                break;
            }
            case ElementKind::Line:
            case ElementKind::Box:
                it.kind = e.kind == ElementKind::Line ? DrawItem::Kind::Line : DrawItem::Kind::Box;
                it.penWidth = e.lineWidth;
                it.dashed = e.dashed;
                if (e.stretch) stretchy.push_back({out.items.size(), &e});
                out.items.push_back(std::move(it));
                noteItems(i);
                break;
            case ElementKind::Image: {
                it.kind = DrawItem::Kind::Image;
                const QString path = programFilePath(opt.programDir.isEmpty() ? QDir::currentPath() : opt.programDir, e.file);
                if (!QFileInfo::exists(path))
                    report(label(), u"obrázok %1 neexistuje"_s.arg(e.file), key() + u":img"_s, e.source.line);
                it.imagePath = path;
                out.items.push_back(std::move(it));
                noteItems(i);
                break;
            }
            }
        }
        // What lies below a grown text moves down by its growth, and by the growth of grown
        // texts above that one; the band grows by what its bottom moves.
        std::vector<double> shift(band.elements.size(), 0);
        if (anyGrowth) {
            auto shiftAt = [&](double y, size_t self) {
                double d = 0;
                for (size_t k = 0; k < band.elements.size(); ++k) {
                    const Element &g = band.elements[k];
                    if (k != self && growth[k] > 0 && g.y + g.height <= y + 1e-6)
                        d = std::max(d, shift[k] + growth[k]);
                }
                return d;
            };
            std::vector<size_t> order(band.elements.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = k;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return band.elements[a].y < band.elements[b].y; });
            for (size_t k : order)
                shift[k] = shiftAt(band.elements[k].y, k);
            for (size_t n = 0; n < out.items.size(); ++n)
                out.items[n].rect.translate(0, shift[itemElement[n]]);
            out.height = band.height + shiftAt(band.height, band.elements.size());
            for (const DrawItem &it : out.items)
                out.height = std::max(out.height, it.rect.bottom());
        }
        const double grow = out.height - band.height;
        if (grow > 0)
            for (const Pending &p : stretchy) {
                // A line or box that moved down grows only by what is left below it.
                const size_t k = size_t(p.e - band.elements.data());
                out.items[p.item].rect.setHeight(out.items[p.item].rect.height() + grow - shift[k]);
            }
        return out;
    }

    void emit(BandOutput &&out)
    {
        if (measuring) {
            y += out.height;
            return;
        }
        Page &p = doc.pages.back();
        for (DrawItem &it : out.items) {
            it.rect.translate(L.marginLeft, y);
            p.items.push_back(std::move(it));
        }
        y += out.height;
    }

    double pageFooterHeight() const { return L.pageFooter ? L.pageFooter->height : 0; }

    // Without a sink the pages stay in the document. With one, the finished page is dropped after
    // the call, so the document holds one page at a time.
    void handOverPage()
    {
        if (!sink || doc.pages.empty())
            return;
        sink->page(doc.pages.back());
        doc.pages.clear();
    }

    void startPage(bool first)
    {
        handOverPage();
        doc.pages.emplace_back();
        ++pageNo;
        if (resumePoints && pageNo >= 2 && int(resumePoints->size()) == pageNo - 2)
            resumePoints->push_back(top);
        js.set(pageSlot, QJSValue(pageNo));
        resetVars(Variable::Reset::Page);
        publishVars();
        y = L.marginTop;
        limit = L.paperHeight() - L.marginBottom - pageFooterHeight();
        pageHasContent = false;
        pendingBreak = false;
        if (first && L.title) {
            placeBand(*L.title, u"titul"_s);
            if (pendingBreak) return;   // a title on its own page: no page header under it
        }
        if (L.pageHeader) {
            if (truthy(L.pageHeader->printWhen, u"hlavička strany"_s, u"ph"_s, L.pageHeader->source.line))
                emit(renderBand(*L.pageHeader, u"hlavička strany"_s));
        }
        // The groups that run on from the page before repeat their heading with what they carry.
        if (!first)
            for (int g = 0; g < continuing && g < int(L.groups.size()); ++g)
                if (const auto &c = L.groups[size_t(g)].continued) {
                    const QString where = u"pokračovanie skupiny \"%1\""_s.arg(L.groups[size_t(g)].name);
                    if (truthy(c->printWhen, where, where, c->source.line))
                        emit(renderBand(*c, where));
                }
    }

    void endPage()
    {
        if (!L.pageFooter) return;
        if (truthy(L.pageFooter->printWhen, u"päta strany"_s, u"pf"_s, L.pageFooter->source.line)) {
            BandOutput out = renderBand(*L.pageFooter, u"päta strany"_s);
            y = L.paperHeight() - L.marginBottom - out.height;
            emit(std::move(out));
        }
    }

    // The footer must come first: startPage raises _page and clears the page totals that the
    // footer prints.
    void breakPage()
    {
        endPage();
        startPage(false);
    }

    // Places a band at the cursor, starting a new page first when it does not fit. `before`
    // is the variables' state without the current record (for the detail band): a record that
    // moves to the next page must not count on the page it left.
    void placeBand(const Band &band, const QString &where, const std::vector<VarState> *before = nullptr)
    {
        if (!truthy(band.printWhen, where, where, band.source.line)) return;
        if (pendingBreak || (band.newPageBefore && pageHasContent)) {
            if (before) { vars = *before; publishVars(); breakPage(); addRowToVars(); }
            else breakPage();
        }
        BandOutput out = renderBand(band, where);
        if (y + out.height > limit + 1e-9 && pageHasContent) {
            if (before) { vars = *before; publishVars(); breakPage(); addRowToVars(); }
            else breakPage();
            out = renderBand(band, where);
        }
        emit(std::move(out));
        pageHasContent = true;
        if (band.newPageAfter) pendingBreak = true;
    }
};

Document stoppedDocument(const Layout &layout, const RenderStopped &stop)
{
    const QString &where = stop.where;
    Document d;
    d.title = layout.name;
    d.info.title = layout.name;
    d.paperSize = QSizeF(layout.paperWidth(), layout.paperHeight());
    d.landscape = layout.orientation == Orientation::Landscape;
    d.stopped = true;
    if (!stop.reason.isEmpty())
        d.messages << u"Zostava %1: tlač bola zastavená v pásme %2: %3."_s.arg(layout.name, where, stop.reason);
    else
        d.messages << u"Zostava %1: tlač bola zastavená, pásmo %2 sa pripravovalo príliš dlho (viac ako %3 s)."_s
                          .arg(layout.name, where)
                          .arg(bandTimeLimitMs / 1000);
    return d;
}

// Counts the pages of a first pass and keeps none.
class CountingSink : public PageSink
{
public:
    void begin(const Document &) override {}
    void page(const Page &) override {}
    void end(const QStringList &, bool) override {}
};

// The pages `printing` will lay out, by a pass before it that keeps no page; it shares the group
// keys found for `printing` when no expression can make them differ, and the texts it fits.
int pagesCounted(const Layout &layout, const RecordSource &records, const QVariantMap &values, const RunOptions &options,
                 FitMemo *fits, Runner &printing)
{
    Runner count(layout, records, values, options, fits);
    if (!printing.assigns())
        count.useGroupKeys(printing.groupKeys());
    count.countOnly();
    CountingSink none;
    count.run(0, &none);
    return count.pages();
}

} // namespace

Document runLayout(const Layout &layout, const RecordSource &records, const QVariantMap &values,
                   const RunOptions &options)
{
    try {
        FitMemo fits;
        Runner r(layout, records, values, options, &fits);
        if (!r.usesPageCount())
            return r.run(0);
        // The page count is known only after one pass, which keeps no page; the second one
        // prints it.
        return r.run(pagesCounted(layout, records, values, options, &fits, r));
    } catch (const RenderStopped &stop) {
        return stoppedDocument(layout, stop);
    }
}

Document runLayout(const Layout &layout, const RecordSource &records, const QVariantMap &values,
                   const RunOptions &options, PageSink &sink)
{
    try {
        FitMemo fits;
        Runner r(layout, records, values, options, &fits);
        const int pages = r.usesPageCount() ? pagesCounted(layout, records, values, options, &fits, r) : 0;
        Document frame = r.run(pages, &sink);
        sink.end(frame.messages, false);
        return frame;
    } catch (const RenderStopped &stop) {
        Document d = stoppedDocument(layout, stop);
        sink.end(d.messages, true);
        return d;
    }
}

// The lazy pages: one runner that stands where it stopped, the resume point of every page it
// has begun, and the few pages asked for last.
struct PagedDocument::Lazy : PageSink
{
    std::shared_ptr<void> keepAlive;   // goes last: the records may read what it holds
    Layout layout;
    std::shared_ptr<const RecordSource> records;
    QVariantMap values;
    RunOptions options;
    FitMemo fits;
    std::unique_ptr<Runner> runner;
    std::vector<Runner::Resume> resumePoints;
    Document frame;
    int firstWhole = 1;      // the pages of this pass from this number on are whole
    int pagesGlobal = 0;     // the page count the pages print
    int total = 0;           // the page count, once a pass has reached the end
    bool stopped = false;
    // The pages kept, by number from 1, and the order they were last asked for.
    std::map<int, Page> kept;
    std::vector<int> recent;
    int keep = 0;            // the page a pass is to keep, 0 none
    // A pass that hands pages on rather than keeping them.
    const std::function<bool(int, const Page &)> *take = nullptr;
    int takeFrom = 0, takeTo = 0;
    bool takeStopped = false;

    static constexpr size_t keptPages = 8;

    void begin(const Document &) override {}
    void end(const QStringList &, bool) override {}
    void page(const Page &p) override
    {
        const int no = runner->pages();
        if (no < firstWhole)
            return;
        if (take) {
            if (no >= takeFrom && no <= takeTo && !takeStopped && !(*take)(no - 1, p))
                takeStopped = true;
            return;
        }
        if (no != keep)
            return;
        kept[no] = p;
        recent.erase(std::remove(recent.begin(), recent.end(), no), recent.end());
        recent.push_back(no);
        while (recent.size() > keptPages) {
            kept.erase(recent.front());
            recent.erase(recent.begin());
        }
    }

    int known() const { return total > 0 ? total : int(resumePoints.size()) + 1; }

    void stop(const QString &message)
    {
        stopped = true;
        frame.stopped = true;
        frame.messages << message;
    }

    // Runs `work` on the runner; what stops the run stops the pages for good.
    template<typename F>
    void guarded(F &&work)
    {
        if (stopped)
            return;
        try {
            work();
            takeMessages();
        } catch (const RenderStopped &s) {
            takeMessages();
            stop(stoppedDocument(layout, s).messages.value(0));
        } catch (const std::exception &e) {
            // A record source over a damaged table may fail while it is read.
            takeMessages();
            stop(u"Zostavu %1 nemožno vytlačiť: %2"_s.arg(layout.name, QString::fromUtf8(e.what())));
        }
    }

    // The runner's messages that are new (a fresh runner tells again what an earlier one told).
    void takeMessages()
    {
        for (const QString &m : runner->document().messages)
            if (!frame.messages.contains(m))
                frame.messages << m;
    }

    // A new runner at the run's start: for a layout that assigns, what its script holds cannot be
    // set back.
    void startAfresh()
    {
        takeMessages();
        runner = std::make_unique<Runner>(layout, *records, values, options, &fits);
        runner->noteResumePoints(&resumePoints);
        runner->begin(pagesGlobal, this);
        firstWhole = 1;
    }

    // Puts the runner where page `no` (from 1) comes out next, whole: at the resume point of the
    // page, or of the last page known when it is not known yet, unless the runner is on its way
    // there already.
    void position(int no)
    {
        const int at = runner->pages();
        const bool onTheWay = !runner->complete() && (at < no || (at == no && firstWhole <= no));
        if (runner->assigns()) {
            if (!onTheWay)
                startAfresh();
            return;
        }
        const Runner::Resume start;
        const Runner::Resume *point = nullptr;
        if (no == 1)
            point = &start;
        else if (size_t(no - 2) < resumePoints.size())
            point = &resumePoints[size_t(no - 2)];
        if (point && onTheWay && point->record <= runner->cursorRecord())
            return;
        if (!point) {
            point = resumePoints.empty() ? &start : &resumePoints.back();
            if (onTheWay && point->record <= runner->cursorRecord())
                return;
        }
        runner->resume(*point);
        firstWhole = point->record < 0 ? 1 : point->pageNo + 1;
    }

    // Lays out until page `no` is whole (or the run ends, or `stopHere` says so).
    void runTo(int no, const std::function<bool()> &stopHere = {})
    {
        const bool done = runner->advance([&] { return runner->pages() > no || (stopHere && stopHere()); });
        if (done)
            total = runner->pages();
    }
};

PagedDocument::PagedDocument(const Document &whole) : m_whole(&whole) {}

PagedDocument::PagedDocument(Layout layout, std::shared_ptr<const RecordSource> records, QVariantMap values,
                             RunOptions options, std::shared_ptr<void> keepAlive)
    : m_lazy(std::make_unique<Lazy>())
{
    Lazy &z = *m_lazy;
    z.layout = std::move(layout);
    z.records = std::move(records);
    z.values = std::move(values);
    z.options = std::move(options);
    z.keepAlive = std::move(keepAlive);
    z.runner = std::make_unique<Runner>(z.layout, *z.records, z.values, z.options, &z.fits);
    z.runner->noteResumePoints(&z.resumePoints);
    z.frame.title = z.layout.name;
    z.frame.info = z.options.info;
    if (z.frame.info.title.isEmpty())
        z.frame.info.title = z.layout.name;
    z.frame.paperSize = QSizeF(z.layout.paperWidth(), z.layout.paperHeight());
    z.frame.landscape = z.layout.orientation == Orientation::Landscape;
    z.guarded([&] {
        int pages = 0;
        if (z.runner->usesPageCount()) {
            pages = pagesCounted(z.layout, *z.records, z.values, z.options, &z.fits, *z.runner);
            z.total = pages;
        }
        z.pagesGlobal = pages;
        z.runner->begin(pages, &z);
    });
}

PagedDocument::~PagedDocument() = default;

const Document &PagedDocument::frame() const { return m_whole ? *m_whole : m_lazy->frame; }

bool PagedDocument::countKnown() const { return m_whole || m_lazy->total > 0 || m_lazy->stopped; }

int PagedDocument::knownPages() const { return m_whole ? int(m_whole->pages.size()) : m_lazy->known(); }

const Page *PagedDocument::page(int index)
{
    if (m_whole)
        return index >= 0 && index < int(m_whole->pages.size()) ? &m_whole->pages[size_t(index)] : nullptr;
    Lazy &z = *m_lazy;
    const int no = index + 1;
    if (index < 0 || (z.total > 0 && no > z.total))
        return nullptr;
    if (auto it = z.kept.find(no); it != z.kept.end())
        return &it->second;
    z.guarded([&] {
        z.position(no);
        z.keep = no;
        z.runTo(no);
        z.keep = 0;
    });
    auto it = z.kept.find(no);
    return it == z.kept.end() ? nullptr : &it->second;
}

bool PagedDocument::layOutAhead(int ms)
{
    if (countKnown())
        return true;
    Lazy &z = *m_lazy;
    QElapsedTimer timer;
    timer.start();
    z.guarded([&] {
        z.position(std::numeric_limits<int>::max());
        z.runTo(std::numeric_limits<int>::max(), [&] { return timer.elapsed() >= ms; });
    });
    return countKnown();
}

int PagedDocument::pageCount(const std::function<bool(int)> &progress)
{
    if (m_whole)
        return int(m_whole->pages.size());
    Lazy &z = *m_lazy;
    bool cancelled = false;
    while (!countKnown() && !cancelled) {
        layOutAhead(100);
        if (progress && !countKnown())
            cancelled = !progress(z.known());
    }
    return countKnown() ? (z.total > 0 ? z.total : z.known()) : -1;
}

bool PagedDocument::forEachPage(int from, int to, const std::function<bool(int index, const Page &)> &take)
{
    if (m_whole) {
        const int last = std::min(to, int(m_whole->pages.size()) - 1);
        for (int i = std::max(0, from); i <= last; ++i)
            if (!take(i, m_whole->pages[size_t(i)]))
                return false;
        return true;
    }
    Lazy &z = *m_lazy;
    from = std::max(0, from);
    to = std::min(to, std::numeric_limits<int>::max() - 2);
    if (z.total > 0)
        to = std::min(to, z.total - 1);
    if (from > to)
        return !z.stopped;
    z.take = &take;
    z.takeFrom = from + 1;
    z.takeTo = to + 1;
    z.takeStopped = false;
    z.guarded([&] {
        z.position(from + 1);
        z.runTo(to + 1, [&] { return z.takeStopped; });
    });
    z.take = nullptr;
    return !z.stopped && !z.takeStopped;
}

} // namespace omra::report
