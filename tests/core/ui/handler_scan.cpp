/*
 * Scans C++ text for handlers handed to Qt. tokens splits the text into words, numbers, the
 * two-character :: and -> and single characters, each tagged with its line. Comments and
 * preprocessor lines are dropped, and every string or character literal becomes the one token "".
 * rawHandlers then walks those tokens, judging each word by the token after it and by its
 * bracketed arguments, which closing and arguments locate. For an event override it hands the body
 * to checkOverride. Everything matches on token text alone, so spacing, line breaks and qualifiers
 * such as QObject:: change nothing.
 */
#include "handler_scan.h"

#include <QRegularExpression>
#include <QSet>

namespace handlerscan {

namespace {

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

QVector<Token> tokens(const QString &s)
{
    QVector<Token> out;
    const int n = int(s.size());
    int line = 1;
    bool lineStart = true; // only blanks so far on this line
    int i = 0;
    // Lookahead past the end yields a null QChar, so checks at i + 1 never index beyond the
    // string.
    const auto at = [&](int k) { return k < n ? s.at(k) : QChar(); };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // '#' opens a directive only when it is the first non-blank on its line; elsewhere it
        // falls through to a one-character token.
        if (c == QLatin1Char('#') && lineStart) {
            // A preprocessor line, with its continuations.
            while (i < n && s.at(i) != QLatin1Char('\n')) {
                // A backslash-newline keeps the directive going while still counting the line.
                if (s.at(i) == QLatin1Char('\\') && at(i + 1) == QLatin1Char('\n')) {
                    ++line;
                    i += 2;
                    continue;
                }
                if (s.at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*'))
                    break; // a comment after the directive is read as one
                ++i;
            }
            // Stopped at a comment: the rest of this directive line is then read as ordinary
            // tokens, and a '#' there starts no new directive.
            if (i < n && s.at(i) == QLatin1Char('/'))
                lineStart = false;
            continue;
        }
        lineStart = false;
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('/')) {
            // Stops at the newline so the main loop counts the line.
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(s.at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/'))) {
                if (s.at(i) == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (identStart(c)) {
            int j = i;
            while (j < n && identPart(s.at(j)))
                ++j;
            const QString word = s.mid(i, j - i);
            static const QSet<QString> rawPrefixes = {"R", "u8R", "uR", "UR", "LR"};
            static const QSet<QString> textPrefixes = {"u8", "u", "U", "L"};
            // For R"x(connect(a))x" the delimiter is x, close is )x" and the whole literal,
            // newlines and all, becomes one "" token on its first line.
            if (at(j) == QLatin1Char('"') && rawPrefixes.contains(word)) {
                // R"delimiter( ... )delimiter"
                const int open = int(s.indexOf(QLatin1Char('('), j + 1));
                const QString close = QLatin1Char(')') + s.mid(j + 1, open - j - 1) + QLatin1Char('"');
                const int end = open < 0 ? -1 : int(s.indexOf(close, open + 1));
                // With no closing sequence the literal runs to the end of the text.
                const int stop = end < 0 ? n : end + int(close.size());
                out.append({QStringLiteral("\"\""), line});
                line += int(s.mid(i, stop - i).count(QLatin1Char('\n')));
                i = stop;
                continue;
            }
            // The prefix is dropped and the literal is read on the next pass, so u8"x" also ends
            // up as "".
            if ((at(j) == QLatin1Char('"') || at(j) == QLatin1Char('\'')) && textPrefixes.contains(word)) {
                i = j; // the literal follows
                continue;
            }
            out.append({word, line});
            i = j;
            continue;
        }
        if (c.isDigit()) {
            int j = i + 1;
            // Letters, dots and digit separators stay in the number, so 1'000.5f is one token.
            while (j < n && (identPart(s.at(j)) || s.at(j) == QLatin1Char('.') || s.at(j) == QLatin1Char('\'')))
                ++j;
            out.append({s.mid(i, j - i), line});
            i = j;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && s.at(j) != c && s.at(j) != QLatin1Char('\n'))
                j += s.at(j) == QLatin1Char('\\') ? 2 : 1;
            out.append({QStringLiteral("\"\""), line});
            i = j + 1;
            continue;
        }
        // Other pairs are not joined, so << reads as two "<" tokens.
        if ((c == QLatin1Char(':') && at(i + 1) == QLatin1Char(':'))
            || (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('>'))) {
            out.append({s.mid(i, 2), line});
            i += 2;
            continue;
        }
        out.append({QString(c), line});
        ++i;
    }
    return out;
}

namespace {

bool opens(const QString &t) { return t == QLatin1String("(") || t == QLatin1String("{") || t == QLatin1String("["); }
bool closes(const QString &t) { return t == QLatin1String(")") || t == QLatin1String("}") || t == QLatin1String("]"); }

// The index of the bracket that closes the one at `open`.
int closing(const QVector<Token> &t, int open)
{
    // Depth counts all three bracket kinds together, starting with the open bracket itself. For (
    // a ( b ) ) at 0..5 it runs 1, 2, 1, 0 and returns 5.
    int depth = 0;
    for (int k = open; k < t.size(); ++k) {
        if (opens(t[k].text))
            ++depth;
        else if (closes(t[k].text) && --depth == 0)
            return k;
    }
    // An unbalanced bracket reports the token count, so callers' loops stop at the end.
    return int(t.size());
}

// The top-level arguments between the bracket at `open` and its close,
// each as the range [first, last).
QVector<QPair<int, int>> arguments(const QVector<Token> &t, int open)
{
    QVector<QPair<int, int>> args;
    const int close = closing(t, open);
    int first = open + 1;
    int depth = 0;
    // Only depth-0 commas split, so f(a, b) nested inside counts as one argument. For (a, b) the
    // ranges are [1,2) and [3,4).
    for (int k = open + 1; k < close; ++k) {
        if (opens(t[k].text))
            ++depth;
        else if (closes(t[k].text))
            --depth;
        else if (depth == 0 && t[k].text == QLatin1String(",")) {
            args.append({first, k});
            first = k + 1;
        }
    }
    // Empty brackets give no arguments at all.
    if (close > open + 1)
        args.append({first, close});
    return args;
}

// Literals ("") and numbers start with no letter, so neither counts.
bool isIdentifier(const QString &t) { return !t.isEmpty() && identStart(t.at(0)); }

bool has(const QVector<Token> &t, QPair<int, int> range, QLatin1String word)
{
    for (int k = range.first; k < range.second; ++k)
        if (t[k].text == word)
            return true;
    return false;
}

// An argument that is a text, not a handler: a literal or a text made of one.
bool isText(const QVector<Token> &t, QPair<int, int> arg)
{
    static const QSet<QString> makers = {"QStringLiteral", "QLatin1String", "QString", "tr", "QObject"};
    const QString &first = t[arg.first].text;
    // Only the first token is checked. Thus addAction(icon, QStringLiteral("Sil")) ends in a text
    // and gives no finding, while a lambda or member pointer does.
    return first == QLatin1String("\"\"") || makers.contains(first);
}

// The calls an event override may make outside the runner: none but its
// base class's handler of the same name. The first other call is named.
void checkOverride(const QVector<Token> &t, int name, int open, QVector<Finding> &out)
{
    static const QSet<QString> keywords = {"if",       "for",      "while",   "switch",     "return", "sizeof",
                                           "catch",    "decltype", "alignof", "noexcept",   "static_cast",
                                           "const_cast", "reinterpret_cast", "dynamic_cast"};
    const int close = closing(t, open);
    for (int k = open + 1; k < close; ++k) {
        const QString &word = t[k].text;
        // A call here is an identifier directly before "(" that is not a keyword such as if,
        // sizeof or a cast.
        if (k + 1 >= close || t[k + 1].text != QLatin1String("(") || !isIdentifier(word) || keywords.contains(word))
            continue;
        if (word == QLatin1String("RunAction") || word == QLatin1String("postAction")) {
            // Everything inside RunAction's or postAction's brackets is skipped, so calls made
            // there are allowed.
            k = closing(t, k + 1);
            continue;
        }
        // The base handler reads as Base::sameName(…), e.g. QWidget::showEvent(e).
        if (word == t[name].text && t[k - 1].text == QLatin1String("::"))
            continue;
        out.append({t[k].line, QStringLiteral("%1 calls %2 outside the runner").arg(t[name].text, word)});
        // One finding per override body: the first offending call.
        return;
    }
}

} // namespace

QVector<Finding> rawHandlers(const QString &source)
{
    // Also matches names like connectEvent, which is why the parameters must name an event type
    // below.
    static const QRegularExpression handlerName(QStringLiteral("^(event|eventFilter|nativeEvent|[a-z]\\w*Event)$"));
    static const QRegularExpression eventType(QStringLiteral("^Q\\w*Event$"));
    // A dialog's ends, which Qt calls on Esc and on the window's close.
    static const QSet<QString> dialogEnds = {"reject", "accept", "done"};
    const QVector<Token> t = tokens(source);
    QVector<Finding> out;
    // Stopping one short keeps t[k + 1] in range.
    for (int k = 0; k + 1 < t.size(); ++k) {
        const QString &word = t[k].text;
        if (!isIdentifier(word))
            continue;
        const bool call = t[k + 1].text == QLatin1String("(");
        // Fewer than three arguments passes over a method of the program's own named connect, e.g.
        // void connect(const QString &name).
        if (word == QLatin1String("connect") && call && arguments(t, k + 1).size() >= 3)
            out.append({t[k].line, QStringLiteral("connect")});
        else if ((word == QLatin1String("singleShot") || word == QLatin1String("callOnTimeout")) && call)
            out.append({t[k].line, word});
        else if (word == QLatin1String("invokeMethod") && call
                 && !has(t, {k + 1, closing(t, k + 1)}, QLatin1String("DirectConnection")))
            out.append({t[k].line, word});
        else if (word == QLatin1String("addAction") && call) {
            const auto args = arguments(t, k + 1);
            // Three or more arguments hold a receiver and handler; two hold a handler only when
            // the last is not a text.
            if (args.size() >= 3 || (args.size() == 2 && !isText(t, args.last())))
                out.append({t[k].line, QStringLiteral("addAction with a handler")});
        } else if (word == QLatin1String("QShortcut")) {
            int open = k + 1;
            // Takes both new QShortcut(…) and a member such as QShortcut kisayol{…}; three
            // arguments mean a handler is given.
            if (open < t.size() && isIdentifier(t[open].text))
                ++open;
            if (open < t.size() && (t[open].text == QLatin1String("(") || t[open].text == QLatin1String("{"))
                && arguments(t, open).size() >= 3)
                out.append({t[k].line, QStringLiteral("QShortcut with a handler")});
        } else if (call && (handlerName.match(word).hasMatch() || dialogEnds.contains(word))) {
            const int params = closing(t, k + 1);
            // reject, accept and done take no event parameter, so they qualify on their name
            // alone.
            bool takesEvent = dialogEnds.contains(word);
            for (int p = k + 2; p < params; ++p)
                takesEvent = takesEvent || eventType.match(t[p].text).hasMatch();
            int body = params + 1;
            static const QSet<QString> qualifiers = {"const", "override", "final", "noexcept"};
            while (body < t.size() && qualifiers.contains(t[body].text))
                ++body;
            // Only a definition is checked: a declaration ends in ";" and a call such as accept();
            // is followed by ";", not "{".
            if (takesEvent && body < t.size() && t[body].text == QLatin1String("{"))
                checkOverride(t, k, body, out);
        }
    }
    return out;
}

} // namespace handlerscan
