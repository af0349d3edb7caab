#include "windows/planning/chartpanel.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/captions.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace captions = model::planning::captions;

ChartPanel::ChartPanel(QWidget *parent)
    : QGroupBox(qtText(captions::chart), parent)
    , m_chart(new AnswerChart(this))
    , m_pointed(new QLabel(qtText(captions::chartHint), this))
{
    setObjectName(u"chartGroup"_s);
    auto *layout = new QVBoxLayout(this);
    m_chart->setObjectName(u"chart"_s);
    layout->addWidget(m_chart, 1);

    m_pointed->setObjectName(u"pointedValue"_s);
    makeReadable(m_pointed);
    connect(m_chart, &AnswerChart::pointed, m_pointed, [this](const QString &text) {
        m_pointed->setText(text.isEmpty() ? qtText(captions::chartHint) : text);
    });
    layout->addWidget(m_pointed);

    QPushButton *copy = newButton(u"Copy chart"_s, u"copyChart"_s, this);
    QPushButton *save = newButton(u"Save chart…"_s, u"saveChart"_s, this);
    connect(copy, &QPushButton::clicked, this, &ChartPanel::copy);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = askWhereToSave(
            this, u"Save chart"_s, qtText(captions::fileName(*m_chart->question(), "chart", "png")),
            u"PNG images (*.png)"_s, u"png"_s);
        if (!path.isEmpty())
            saveOrSay(this, u"Save chart"_s, path,
                      [this](const QString &to) { return this->save(to); });
    });
    layout->addLayout(buttonRow({copy, save}));
}

void ChartPanel::setQuestion(const mp::QuestionSpec &question)
{
    m_pointed->setText(qtText(captions::chartHint));
    m_chart->setQuestion(question);
}

void ChartPanel::setInputs(const mp::Inputs &inputs)
{
    m_chart->setInputs(inputs);
}

QString ChartPanel::save(const QString &path) const
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(m_chart->picture(m_chart->title())))
        return writer.errorString();
    return writeFile(path, png.data());
}

void ChartPanel::copy() const
{
    QGuiApplication::clipboard()->setImage(m_chart->picture(m_chart->title()));
}
