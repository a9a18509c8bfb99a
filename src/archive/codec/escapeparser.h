#pragma once

#include <QStringView>

#include <array>
#include <span>

namespace archive
{

// The escape-sequence parser of ANSI text read from outside (an archive's
// comment, a .ans, .nfo or .diz file): the DEC/ECMA-48 parser states, over
// characters already decoded from the text's encoding.
//
// - Ground: runs of printable characters go to Handler::Text; C0 controls
//   and DEL to Handler::Control.
// - ESC starts an escape sequence: ESC "[" a control sequence (CSI), ESC "]"
//   an operating-system command (OSC), ESC "P" a device control string
//   (DCS), ESC "X", ESC "^" and ESC "_" the SOS, PM and APC strings; any
//   other final character ends a plain escape sequence.
// - A CSI takes an optional private marker ("<", "=", ">", "?") first, then
//   numeric arguments separated by ";" (":" joins sub-parameters of one
//   attribute), then intermediate characters (0x20-0x2F), then its final
//   character (0x40-0x7E). A quoted string where an argument starts (the
//   key-redefinition form ESC "[" code ";" "string" "p") belongs to the
//   sequence up to its closing quote. C0 controls inside an escape sequence
//   or a CSI act as they do outside it (inside the quoted string a control
//   ends the sequence); DEL there is ignored.
// - OSC, DCS, SOS, PM and APC strings end at the string terminator ESC "\";
//   OSC and DCS also at BEL. A line break (CR or LF) in a string means it
//   was never ended: the string is dropped there, and the line break and the
//   lines after it are read as text. Every other character, controls
//   included, belongs to the string, whose content is never stored.
// - CAN and SUB cancel a sequence; ESC starts a new one; a character outside
//   ASCII where a sequence expects its next character ends the sequence as
//   malformed and is then read as text. Characters U+0080-U+009F are never
//   controls here: a comment's bytes are decoded as UTF-8, UTF-16 or an OEM
//   code page, where they are letters or nothing at all.
//
// Bounds, fixed, so that no input grows the parser's state: at most
// MaxArguments arguments of at most MaxArgumentDigits digits each (a value
// above MaxArgumentValue is taken as MaxArgumentValue), and strings of at
// most MaxStringLength characters. A sequence that passes a bound is dropped
// whole; a string that passes it is dropped and reading goes on as text.
//
// Every sequence but a well-formed CSI is reported as Handler::Dropped, once:
// escapes, strings (ended, or cut off by a line break), malformed, cancelled
// and over-long sequences, and one still open at the end of the input
// (Finish).
class EscapeParser
{
public:
    static constexpr int MaxArguments = 32;
    static constexpr int MaxArgumentDigits = 16;
    static constexpr int MaxArgumentValue = 65535;
    static constexpr int MaxStringLength = 4096;

    struct Argument {
        int value = 0;
        bool present = false;      // digits given (an empty argument is not)
        bool subParameter = false; // followed by ":": joined to the next one
    };

    struct ControlSequence {
        bool privateMarker = false;
        bool intermediates = false;
        bool quotedString = false;
        std::span<const Argument> arguments; // at least one
        char16_t final = 0;
        // No marker, no intermediates and no quoted string.
        bool Plain() const { return !privateMarker && !intermediates && !quotedString; }
    };

    class Handler
    {
    public:
        virtual void Text(QStringView characters) = 0;
        // C0 controls and DEL in ground; C0 controls inside an escape
        // sequence or a CSI act there too.
        virtual void Control(char16_t control) = 0;
        virtual void Csi(const ControlSequence& sequence) = 0;
        virtual void Dropped() = 0;

    protected:
        ~Handler() = default;
    };

    explicit EscapeParser(Handler& handler) : m_handler(handler) {}

    // Reads `text`; a sequence may continue into the next call.
    void Feed(QStringView text);
    // The end of the input: a sequence still open is dropped.
    void Finish();

private:
    enum class State {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiQuoted,
        CsiIntermediate,
        CsiIgnore,
        DcsEntry,
        DcsParam,
        DcsIntermediate,
        DcsPassthrough,
        DcsIgnore,
        OscString,
        SosPmApcString,
        StringEscape, // ESC inside a string: ST or the start of another sequence
    };

    // One character outside ground; false when it is to be read again in ground.
    bool step(char16_t c);
    void startSequence(State state);
    void drop();
    bool beginArgument(); // false past MaxArguments
    bool addDigit(char16_t c);
    void dispatchCsi(char16_t final);
    // One more character of a string (DCS parameters included); false past
    // MaxStringLength, with the string dropped.
    bool countString();
    bool isString() const;

    Handler& m_handler;
    State m_state = State::Ground;
    std::array<Argument, MaxArguments> m_arguments{};
    int m_argumentCount = 0;
    int m_digits = 0; // digits of the current argument
    bool m_privateMarker = false;
    bool m_intermediates = false;
    bool m_quoted = false;
    int m_stringLength = 0;
};

} // namespace archive
