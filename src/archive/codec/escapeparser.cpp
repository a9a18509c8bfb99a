/*
 * Turns decoded text into the Handler's calls: runs of printable text, controls, complete CSIs,
 * and a Dropped for every other sequence. Feed handles ground itself and hands each character
 * outside ground to step, a state machine that keeps only the current sequence's arguments, flags
 * and string length. When step refuses a character, that character has already cut the sequence
 * off, so Feed reads it again in ground. Sequences may span Feed calls, and Finish must come last
 * to report one still open.
 */
#include "archive/codec/escapeparser.h"

#include <algorithm>

namespace archive
{

namespace
{

constexpr char16_t Bel = 0x07;
constexpr char16_t Can = 0x18;
constexpr char16_t Sub = 0x1A;
constexpr char16_t Esc = 0x1B;
constexpr char16_t Del = 0x7F;

// Everything from space up but DEL, so U+0080 and above, the C1 range included, passes as text in
// ground.
constexpr bool isPrintable(char16_t c)
{
    return c >= 0x20 && c != Del;
}
constexpr bool isIntermediate(char16_t c)
{
    return c >= 0x20 && c <= 0x2F;
}
constexpr bool isFinal(char16_t c)
{
    return c >= 0x40 && c <= 0x7E;
}
// "<", "=", ">" and "?"; ":" and ";" lie just below this range, so separators are never taken for
// markers.
constexpr bool isPrivateMarker(char16_t c)
{
    return c >= 0x3C && c <= 0x3F;
}
constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

void EscapeParser::Feed(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* const chars = text.utf16();
    qsizetype i = 0;
    // The loop always advances: step returns false only after drop has set Ground, so the refused
    // character then takes the ground path.
    while (i < size) {
        if (m_state != State::Ground) {
            // A character the sequence does not take is read again as text.
            if (step(chars[i]))
                ++i;
            continue;
        }
        // Text gets whole runs as slices of the caller's view rather than one character at a time.
        qsizetype end = i;
        while (end < size && isPrintable(chars[end]))
            ++end;
        if (end > i) {
            m_handler.Text(text.sliced(i, end - i));
            i = end;
            continue;
        }
        const char16_t c = chars[i++];
        if (c == Esc)
            startSequence(State::Escape);
        else
            m_handler.Control(c);
    }
}

void EscapeParser::Finish()
{
    if (m_state != State::Ground)
        drop();
}

bool EscapeParser::isString() const
{
    switch (m_state) {
    case State::DcsEntry:
    case State::DcsParam:
    case State::DcsIntermediate:
    case State::DcsPassthrough:
    case State::DcsIgnore:
    case State::OscString:
    case State::SosPmApcString:
        return true;
    default:
        return false;
    }
}

// The argument count starts at 1 with an empty argument, so "ESC [ m" dispatches one argument
// whose present is false.
void EscapeParser::startSequence(State state)
{
    m_state = state;
    m_argumentCount = 1;
    m_arguments[0] = {};
    m_digits = 0;
    m_privateMarker = false;
    m_intermediates = false;
    m_quoted = false;
    m_stringLength = 0;
}

void EscapeParser::drop()
{
    m_state = State::Ground;
    m_handler.Dropped();
}

// Past the 32nd argument the caller switches to CsiIgnore, so the sequence is later dropped whole
// instead of dispatched.
bool EscapeParser::beginArgument()
{
    if (m_argumentCount == MaxArguments)
        return false;
    m_arguments[std::size_t(m_argumentCount++)] = {};
    m_digits = 0;
    return true;
}

bool EscapeParser::addDigit(char16_t c)
{
    if (m_digits == MaxArgumentDigits)
        return false;
    ++m_digits;
    Argument& argument = m_arguments[std::size_t(m_argumentCount - 1)];
    argument.present = true;
    // Capping at each digit keeps the value far from int overflow: "70000" goes 7, 70, 700, 7000,
    // then 70000 becomes 65535, and a further digit gives 655359, capped again.
    argument.value = std::min(argument.value * 10 + int(c - u'0'), MaxArgumentValue);
    return true;
}

bool EscapeParser::countString()
{
    // The count is raised first, so 4096 characters pass and the 4097th drops the string.
    if (++m_stringLength <= MaxStringLength)
        return true;
    drop();
    return false;
}

void EscapeParser::dispatchCsi(char16_t final)
{
    m_state = State::Ground;
    ControlSequence sequence;
    sequence.privateMarker = m_privateMarker;
    sequence.intermediates = m_intermediates;
    sequence.quotedString = m_quoted;
    // The span points into the parser's own array, which the next sequence overwrites, so a
    // handler must copy any arguments it keeps.
    sequence.arguments =
        std::span<const Argument>(m_arguments.data(), std::size_t(m_argumentCount));
    sequence.final = final;
    m_handler.Csi(sequence);
}

bool EscapeParser::step(char16_t c)
{
    // What ends or interrupts any sequence.
    if (c == Can || c == Sub) {
        drop();
        return true;
    }
    if (m_state == State::StringEscape) {
        if (c == u'\\') { // the string terminator
            drop();
            return true;
        }
        // The string ended without its terminator; the ESC starts a sequence.
        drop();
        startSequence(State::Escape);
        // After startSequence the state is Escape, so the recursion goes only one level deep.
        return step(c);
    }
    if (c == Esc) {
        if (isString()) {
            m_state = State::StringEscape;
        } else {
            drop();
            startSequence(State::Escape);
        }
        return true;
    }
    if (isString()) {
        // SOS, PM and APC strings end only at ESC "\".
        const bool belEnds = m_state != State::SosPmApcString;
        if (c == Bel && belEnds) {
            drop();
            return true;
        }
        // A line break: the string was never ended. It is dropped, and the
        // line break and the text after it are read as text.
        if (c == u'\r' || c == u'\n') {
            drop();
            return false;
        }
        // Controls inside a string count towards its length as well.
        if (!countString())
            return false;
        if (c < 0x20 || c == Del)
            return true; // part of the string
    } else if (c < 0x20) {
        if (m_state == State::CsiQuoted) {
            // A control ends the key-redefinition string, and the sequence.
            drop();
            return false;
        }
        m_handler.Control(c);
        return true;
    } else if (c == Del) {
        return true;
    } else if (c >= 0x80 && m_state != State::CsiQuoted) {
        drop(); // malformed: the character is read again as text
        return false;
    }

    switch (m_state) {
    case State::Ground:
    case State::StringEscape:
        break;
    case State::Escape:
        if (isIntermediate(c))
            m_state = State::EscapeIntermediate;
        else if (c == u'[')
            startSequence(State::CsiEntry);
        else if (c == u']')
            startSequence(State::OscString);
        else if (c == u'P')
            startSequence(State::DcsEntry);
        else if (c == u'X' || c == u'^' || c == u'_')
            startSequence(State::SosPmApcString);
        else
            drop(); // an escape sequence of its own (0x30-0x7E)
        break;
    case State::EscapeIntermediate:
        if (!isIntermediate(c))
            drop();
        break;
    case State::CsiEntry:
        m_state = State::CsiParam;
        if (isPrivateMarker(c)) {
            m_privateMarker = true;
            break;
        }
        // A private marker counts only as a CSI's first character; a later one reaches the last
        // branch below and the CSI is ignored.
        [[fallthrough]];
    case State::CsiParam:
        if (isDigit(c)) {
            if (!addDigit(c))
                m_state = State::CsiIgnore;
        } else if (c == u';' || c == u':') {
            if (c == u':')
                m_arguments[std::size_t(m_argumentCount - 1)].subParameter = true;
            if (!beginArgument())
                m_state = State::CsiIgnore;
        } else if (c == u'"' && !m_privateMarker && m_digits == 0) {
            // A quoted string where an argument starts.
            m_quoted = true;
            // '"' is itself an intermediate character, so this test must come before the
            // intermediate one; it applies only where an argument starts, as after ";" in "ESC [ 0
            // ; "dir" p".
            m_state = State::CsiQuoted;
        } else if (isIntermediate(c)) {
            m_intermediates = true;
            m_state = State::CsiIntermediate;
        } else if (isFinal(c)) {
            dispatchCsi(c);
        } else {
            m_state = State::CsiIgnore; // a marker out of place
        }
        break;
    // The quoted characters count against MaxStringLength, which startSequence reset to zero.
    case State::CsiQuoted:
        if (c == u'"')
            m_state = State::CsiParam;
        else if (!countString())
            return false;
        break;
    case State::CsiIntermediate:
        if (isFinal(c))
            dispatchCsi(c);
        else if (!isIntermediate(c))
            m_state = State::CsiIgnore;
        break;
    // An ignored CSI still consumes everything up to its final character, then reports Dropped
    // instead of Csi.
    case State::CsiIgnore:
        if (isFinal(c))
            drop();
        break;
    // The DCS header states reach passthrough through a final character, after which everything up
    // to the terminator is skipped.
    case State::DcsEntry:
        if (isPrivateMarker(c) || isDigit(c) || c == u';' || c == u':')
            m_state = State::DcsParam;
        else if (isIntermediate(c))
            m_state = State::DcsIntermediate;
        else if (isFinal(c))
            m_state = State::DcsPassthrough;
        else
            m_state = State::DcsIgnore;
        break;
    case State::DcsParam:
        if (isIntermediate(c))
            m_state = State::DcsIntermediate;
        else if (isFinal(c))
            m_state = State::DcsPassthrough;
        else if (!(isDigit(c) || c == u';' || c == u':'))
            m_state = State::DcsIgnore;
        break;
    case State::DcsIntermediate:
        if (isFinal(c))
            m_state = State::DcsPassthrough;
        else if (!isIntermediate(c))
            m_state = State::DcsIgnore;
        break;
    case State::DcsPassthrough:
    case State::DcsIgnore:
    case State::OscString:
    case State::SosPmApcString:
        break; // the string's content, never stored
    }
    return true;
}

} // namespace archive
