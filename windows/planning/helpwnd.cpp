#include "windows/planning/helpwnd.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "model/help.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace help = model::planning::help;

HelpWnd::HelpWnd(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_text(new QTextBrowser(this))
{
    setObjectName(u"planningHelp"_s);
    setWindowTitle(qtText(help::title));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    m_text->setObjectName(u"helpText"_s);
    m_text->setAccessibleName(qtText(help::title));
    m_text->setOpenLinks(false);
    // The help's tables carry no spacing of their own: room between their columns, as the page
    // gives them.
    m_text->document()->setDefaultStyleSheet(u"th, td { padding: 2px 8px; }"_s);
    m_text->setHtml(unbroken(qtText(help::helpHtml())));
    layout->addWidget(m_text);
}

// About seventy characters a line, and most of a screen high.
QSize HelpWnd::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 80, metrics.lineSpacing() * 40};
}
