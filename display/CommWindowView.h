#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <array>
#include <cstdint>
#include <vector>

class CommWindowBuffer;
struct SnapshotWindowState;

// The character formats of the three colour indices (comments, channel 1, channel 2) in
// formatted output, and the one format of plain output.
struct CommWindowFormats
{
    std::array<QTextCharFormat, 3> colour;
    QTextCharFormat plain;
    bool plainText = false;
};

// One communication window: the text of one representation, bounded and trimmed from the front
// in blocks. Takes the pending output of its buffer once per idle pass in one edit (one run per
// colour), so the document is laid out once per pass whatever the amount. Undo is off: every
// pass would otherwise grow its stack. GUI thread only.
class CommWindowView : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int32_t textLimit = 128000;

    CommWindowView(int representation, QWidget *parent);

    int representation() const { return m_representation; }
    // Characters in the window, one per line break.
    int32_t textLength() const;
    // The text of a selection as it came: without the breaks that keep long lines short.
    QString plainText(const QTextCursor &selection) const;
    // The whole text as it came.
    QString windowText() const;
    // Every character of the window, one '\n' per line break, added breaks included: positions
    // in it are the window's own.
    QString documentText() const;
    // The positions of the line breaks the window added to keep lines short, ascending.
    std::vector<int32_t> softBreaks() const;
    // The selection as RTF: its text in the window's font, with the colours and styles it shows,
    // without the breaks that keep long lines short.
    QByteArray selectionRtf(const QTextCursor &selection) const;
    // Replaces the selection by rich text; each of its lines becomes a line of the window.
    void insertRichText(QTextDocument &text);

    // Moves the pending text into the window behind its text, trimming the window first so
    // that it keeps at most the limit; while held back (a snapshot waiting for its trigger)
    // the text stays pending. Then selects the snapshot mark where there is one and the window
    // is shown. Returns true when text was pending.
    bool flushPending(
        CommWindowBuffer &buffer, const CommWindowFormats &formats, bool holdBack, bool snapshotArmed);
    // Drops text from the front so that room more characters fit, with the margin; a mark
    // inside the window moves back with it.
    void trimWindowControl(SnapshotWindowState &mark, int32_t room);
    // Selects the mark; unless a snapshot is armed the mark is then forgotten.
    void restoreWindowSelection(SnapshotWindowState &mark, bool snapshotArmed);

protected:
    void showEvent(QShowEvent *event) override;
    // A press inside the selection starts a new selection: the window gives no text away by
    // dragging (a drag taken as a move elsewhere would delete it from the window).
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The user state of a block that continues the line before it after a soft break.
    static constexpr int continuedLine = 1;

    void insertPending(CommWindowBuffer &buffer, const CommWindowFormats &formats);

    int m_representation;
    bool m_caretToEnd = false;
};
