#include "windows/planning/planprint.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "model/captions.h"
#include "version.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/answertable.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace captions = model::planning::captions;

namespace {

constexpr qreal titlePoints = 16;
constexpr qreal headingPoints = 12;
constexpr qreal bodyPoints = 10;
constexpr qreal smallPoints = 8.5; // the notes, the table of answers and the footer
constexpr qreal cellPadding = 2; // points
constexpr qreal marginMillimetres = 18;
// The curve's height for its width, as a saved picture has it, and at most this share of a page.
constexpr qreal chartShape = 500.0 / 800.0;
constexpr qreal chartMostOfAPage = 0.6;
constexpr int chartObject = QTextFormat::UserObject + 1;

// The model's words, with numbers kept whole on a line.
QString shown(std::string_view text)
{
    return unbroken(qtText(text));
}

// Without ligatures, which a PDF's text would give as such: "Woodruﬀ" would not be found.
QFont fontOf(qreal points, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The curve, laid out as a character of its own size and drawn by the window's chart.
class ChartObject final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY_MOVE(ChartObject)
public:
    ChartObject(const AnswerChart *chart, QSizeF size, QObject *parent)
        : QObject(parent)
        , m_chart(chart)
        , m_size(size)
    { }

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return m_size; }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &) override
    {
        m_chart->drawForPrint(painter, rect);
    }

private:
    const AnswerChart *m_chart;
    QSizeF m_size;
};

// Qt's layout takes a format's lengths at the screen's resolution and scales them to its paint
// device, where text and the page are measured: the device's units in one of them.
qreal layoutScale(const QTextDocument &document)
{
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(document.documentLayout()->paintDevice());
    QTextCursor cursor(&probe);
    cursor.insertText(u"1"_s);
    constexpr qreal margin = 100;
    QTextBlockFormat spaced;
    spaced.setTopMargin(margin);
    cursor.insertBlock(spaced);
    cursor.insertText(u"2"_s);
    const auto top = [&probe] {
        return probe.documentLayout()->blockBoundingRect(probe.lastBlock()).top();
    };
    const qreal apart = top();
    cursor.setBlockFormat({});
    return (apart - top()) / margin;
}

// Writes the sheet into a document laid out on its paint device's pages.
class SheetWriter final
{
    Q_DISABLE_COPY_MOVE(SheetWriter)
public:
    explicit SheetWriter(QTextDocument *document)
        : m_document(document)
        , m_cursor(document)
        , m_device(document->documentLayout()->paintDevice())
        , m_scale(layoutScale(*document))
    { }

    void write(const PrintedPlan &plan);
    // Moves each heading that the page would part from its first lines onto the next page.
    void keepHeadingsWithTheirParts();

private:
    QTextBlock paragraph(const QString &text, const QFont &font, qreal spaceAbove = 0);
    // The part under a heading begins with the block it is kept with.
    void section(std::string_view heading, const std::function<QTextBlock()> &part);
    QTextBlock rows(const std::vector<mp::SheetRow> &rows, bool strongValues);
    QTextBlock chart(const AnswerChart *chart, const QString &title);
    QTextBlock answers(AnswerTable *table, const QString &corner);
    QTextTableFormat tableFormat(qreal border) const;
    static void fill(QTextTable *table, int row, int column, const QString &text, const QFont &font,
                     Qt::Alignment alignment = Qt::AlignLeft);
    qreal width() const { return m_document->pageSize().width(); }
    qreal height() const { return m_document->pageSize().height(); }
    // Points on paper, and the device's units, as a format's lengths.
    qreal points(qreal length) const { return units(length * m_device->logicalDpiY() / 72.0); }
    qreal units(qreal length) const { return length / m_scale; }
    // What a cell needs beside its text, in the device's units as the text's width: the padding
    // on both sides and a point to spare for rounding.
    qreal room() const { return (2 * cellPadding + 1) * m_device->logicalDpiX() / 72.0; }

    QTextDocument *m_document;
    QTextCursor m_cursor;
    const QPaintDevice *m_device;
    qreal m_scale; // the device's units in one of a format's
    qreal m_captions = 0; // the widest caption of an input or an answer
    // The cursor stands in the document's first block, empty, the next paragraph's. The empty
    // block after a table is left empty: Qt hides it, and gives no margin to one right after a
    // table.
    bool m_fresh = true;
    std::vector<std::pair<QTextBlock, QTextBlock>> m_headings; // each with its part's beginning
};

void SheetWriter::write(const PrintedPlan &plan)
{
    // Laid out once, when all is in, rather than at each cell.
    m_cursor.beginEditBlock();
    const mp::PlanSheet &sheet = plan.sheet;
    const QFontMetricsF metrics(fontOf(bodyPoints), m_device);
    for (const std::vector<mp::SheetRow> *rows : {&sheet.inputs, &sheet.answers}) {
        for (const mp::SheetRow &row : *rows)
            m_captions = std::max(m_captions, metrics.horizontalAdvance(shown(row.caption)));
    }
    paragraph(shown(sheet.title), fontOf(titlePoints, true));
    paragraph(shown(sheet.source), fontOf(bodyPoints), bodyPoints / 2);
    section(mp::sheet::inputs, [&] { return rows(sheet.inputs, false); });
    section(mp::sheet::answer, [&] {
        const QTextBlock first = rows(sheet.answers, true);
        for (const std::string &note : sheet.notes)
            paragraph(shown(note), fontOf(smallPoints), smallPoints / 3);
        return first;
    });
    if (plan.chart && !sheet.chartTitle.empty())
        section(mp::sheet::chart, [&] { return chart(plan.chart, shown(sheet.chartTitle)); });
    if (plan.table && !sheet.tableTitle.empty()) {
        plan.table->complete();
        section(mp::sheet::table, [&] {
            paragraph(shown(sheet.tableTitle), fontOf(smallPoints, true), smallPoints / 2);
            // What the window says in place of a table.
            if (!sheet.tableProblem.empty() || plan.table->rowCount() == 0)
                return paragraph(shown(sheet.tableProblem), fontOf(bodyPoints), smallPoints / 2);
            return answers(plan.table, shown(sheet.tableCorner));
        });
    }
    section(mp::sheet::report, [&] { return paragraph(shown(sheet.report), fontOf(bodyPoints)); });
    if (!sheet.simulation.empty()) {
        section(mp::sheet::simulation,
                [&] { return paragraph(shown(sheet.simulation), fontOf(bodyPoints)); });
    }
    section(mp::sheet::references, [&] {
        const QTextBlock first = paragraph({}, fontOf(bodyPoints));
        m_cursor.insertHtml(qtText(sheet.referencesHtml));
        return first;
    });
    m_cursor.endEditBlock();
}

void SheetWriter::keepHeadingsWithTheirParts()
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const qreal page = height();
    for (const auto &[heading, part] : m_headings) {
        const QRectF top = layout->blockBoundingRect(heading);
        const QRectF first = layout->blockBoundingRect(part);
        const bool atTheTop = std::fmod(top.top(), page) < top.height();
        if (atTheTop || std::floor(top.top() / page) == std::floor(first.bottom() / page))
            continue;
        QTextBlockFormat format = heading.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(heading).setBlockFormat(format);
    }
}

QTextBlock SheetWriter::paragraph(const QString &text, const QFont &font, qreal spaceAbove)
{
    QTextBlockFormat block;
    block.setTopMargin(points(spaceAbove));
    QTextCharFormat characters;
    characters.setFont(font);
    characters.setForeground(Qt::black);
    if (std::exchange(m_fresh, false)) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(characters);
    } else {
        m_cursor.insertBlock(block, characters);
    }
    m_cursor.insertText(text, characters);
    return m_cursor.block();
}

void SheetWriter::section(std::string_view heading, const std::function<QTextBlock()> &part)
{
    const QTextBlock block = paragraph(qtText(heading), fontOf(headingPoints, true), headingPoints);
    m_headings.emplace_back(block, part());
}

QTextTableFormat SheetWriter::tableFormat(qreal border) const
{
    QTextTableFormat format;
    format.setBorder(points(border));
    format.setBorderStyle(border > 0 ? QTextFrameFormat::BorderStyle_Solid
                                     : QTextFrameFormat::BorderStyle_None);
    format.setBorderBrush(Qt::gray);
    format.setCellSpacing(0);
    format.setCellPadding(points(cellPadding));
    format.setTopMargin(points(smallPoints / 2));
    format.setAlignment(Qt::AlignLeft);
    return format;
}

void SheetWriter::fill(QTextTable *table, int row, int column, const QString &text,
                       const QFont &font, Qt::Alignment alignment)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cell.setBlockFormat(block);
    QTextCharFormat characters;
    characters.setFont(font);
    characters.setForeground(Qt::black);
    cell.insertText(text, characters);
}

// Captions beside their values, as the window's forms show them.
QTextBlock SheetWriter::rows(const std::vector<mp::SheetRow> &rows, bool strongValues)
{
    const QFont caption = fontOf(bodyPoints);
    const QFont value = fontOf(bodyPoints, strongValues);
    QTextTableFormat format = tableFormat(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The captions on one line each, where half the page holds them.
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength,
                     units(std::min(std::ceil(m_captions + room()), width() / 2))),
         QTextLength(QTextLength::VariableLength, 0)});
    QTextTable *table = m_cursor.insertTable(int(rows.size()), 2, format);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        fill(table, int(i), 0, shown(rows[i].caption), caption);
        fill(table, int(i), 1, shown(rows[i].text), value);
    }
    m_cursor.movePosition(QTextCursor::End);
    return table->cellAt(0, 0).firstCursorPosition().block();
}

QTextBlock SheetWriter::chart(const AnswerChart *chart, const QString &title)
{
    paragraph(title, fontOf(smallPoints, true), smallPoints / 2);
    const QSizeF size(width(), std::min(width() * chartShape, height() * chartMostOfAPage));
    m_document->documentLayout()->registerHandler(chartObject,
                                                  new ChartObject(chart, size, m_document));
    const QTextBlock block = paragraph({}, fontOf(bodyPoints), smallPoints / 2);
    QTextCharFormat object;
    object.setObjectType(chartObject);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    return block;
}

// The table in parts of as many columns as the page is wide enough for, each beginning with the
// rows' values, under two header rows that each page the part runs onto repeats: the corner,
// then the columns' values.
QTextBlock SheetWriter::answers(AnswerTable *table, const QString &corner)
{
    const int rowCount = table->rowCount();
    const int columnCount = table->columnCount();
    const QFont cells = fontOf(smallPoints);
    const QFont header = fontOf(smallPoints, true);
    const QFontMetricsF cellMetrics(cells, m_device);
    const QFontMetricsF headerMetrics(header, m_device);
    QStringList rowValues;
    QStringList columnValues;
    qreal widestRow = 0;
    qreal widestCell = 0;
    for (int row = 0; row < rowCount; ++row) {
        rowValues.append(
            unbroken(table->headerData(row, Qt::Vertical, Qt::DisplayRole).toString()));
        widestRow = std::max(widestRow, headerMetrics.horizontalAdvance(rowValues.back()));
        for (int column = 0; column < columnCount; ++column) {
            const QString cell = table->index(row, column).data().toString();
            widestCell = std::max(widestCell, cellMetrics.horizontalAdvance(unbroken(cell)));
        }
    }
    for (int column = 0; column < columnCount; ++column) {
        columnValues.append(
            unbroken(table->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
        widestCell = std::max(widestCell, headerMetrics.horizontalAdvance(columnValues.back()));
    }
    constexpr qreal border = 0.5;
    const QTextTableFormat base = tableFormat(border);
    // Each column takes its width and a border on either side, the table a border around.
    const qreal line = border * m_device->logicalDpiX() / 72.0;
    const qreal each = std::ceil(widestCell + room());
    const qreal rowsWidth = std::ceil(widestRow + room());
    const qreal across = width() - 2 * line;
    const int perPart = std::max(1, int((across - rowsWidth - 2 * line) / (each + 2 * line)));
    // The corner on one line where the page is wide enough.
    const qreal cornerWidth
        = std::min(across, std::ceil(headerMetrics.horizontalAdvance(corner) + room()));

    QTextBlock firstRow;
    for (int from = 0; from < columnCount; from += perPart) {
        const int count = std::min(perPart, columnCount - from);
        const qreal first = std::max(rowsWidth, cornerWidth - count * (each + 2 * line));
        QTextTableFormat format = base;
        format.setHeaderRowCount(2);
        QList<QTextLength> widths{QTextLength(QTextLength::FixedLength, units(first))};
        for (int column = 0; column < count; ++column)
            widths.append(QTextLength(QTextLength::FixedLength, units(each)));
        format.setColumnWidthConstraints(widths);
        if (from > 0)
            paragraph({}, cells, smallPoints);
        QTextTable *part = m_cursor.insertTable(rowCount + 2, count + 1, format);
        part->mergeCells(0, 0, 1, count + 1);
        fill(part, 0, 0, corner, header);
        for (int column = 0; column < count; ++column)
            fill(part, 1, column + 1, columnValues[from + column], header, Qt::AlignRight);
        for (int row = 0; row < rowCount; ++row) {
            fill(part, row + 2, 0, rowValues[row], header, Qt::AlignRight);
            for (int column = 0; column < count; ++column) {
                fill(part, row + 2, column + 1,
                     unbroken(table->index(row, from + column).data().toString()), cells,
                     Qt::AlignRight);
            }
        }
        if (!firstRow.isValid())
            firstRow = part->cellAt(2, 0).firstCursorPosition().block();
        m_cursor.movePosition(QTextCursor::End);
    }
    return firstRow;
}

} // namespace

PrintedPlan printedPlan(const Plan &plan, const QString &filePath, const AnswerChart *chart,
                        AnswerTable *table)
{
    const QDate today = QDate::currentDate();
    return {mp::planSheet(plan, QFileInfo(filePath).fileName().toStdString(), TARNIK_SHORT_VERSION,
                          {today.year(), today.month(), today.day()}),
            chart, table};
}

QPageSize localPaper()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

int paintPlan(QPagedPaintDevice *device, const PrintedPlan &plan)
{
    const QFont footerFont = fontOf(smallPoints);
    const qreal footerLine = QFontMetricsF(footerFont, device).lineSpacing();
    const qreal pageWidth = device->width();
    const qreal pageHeight = device->height();
    // The text stops a line above the footer.
    const qreal body = pageHeight - 2 * footerLine;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(device);
    document.setDefaultFont(fontOf(bodyPoints));
    document.setDocumentMargin(0);
    QTextOption wrapping = document.defaultTextOption();
    // A word wider than its line is broken rather than cut off at the page's edge.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrapping);
    document.setPageSize({pageWidth, body});
    SheetWriter writer(&document);
    writer.write(plan);
    writer.keepHeadingsWithTheirParts();
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(device))
        return 0;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    const QString footer = shown(plan.sheet.footer);
    const QRectF footerRect(0, pageHeight - footerLine, pageWidth, footerLine);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device->newPage())
            return 0;
        painter.save();
        painter.translate(0, -page * body);
        context.clip = QRectF(0, page * body, pageWidth, body);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(footerRect, Qt::AlignRight | Qt::AlignVCenter,
                         qtText(mp::pageText(page + 1, pages)));
    }
    return painter.end() ? pages : 0;
}

int writePlanPdf(QIODevice *device, const PrintedPlan &plan)
{
    QPdfWriter pdf(device);
    pdf.setTitle(qtText(plan.sheet.title));
    pdf.setCreator(QStringLiteral(TARNIK_NAME " " TARNIK_SHORT_VERSION));
    pdf.setPageSize(localPaper());
    pdf.setPageMargins(
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter);
    return paintPlan(&pdf, plan);
}

QString writePlanPdf(const QString &path, const PrintedPlan &plan)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const int pages = writePlanPdf(&file, plan);
    if (pages == 0 || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : qtText(captions::pdfNotDrawn);
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

#include "planprint.moc"
