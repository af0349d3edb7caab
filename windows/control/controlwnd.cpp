/*
 * Builds the calculator window from a table of control specs and turns slider positions into a
 * displayed sample size. A slider step runs its handler, which stores the new value in m_model,
 * writes the matching text into the field beside it and calls DoIt to recompute and show the
 * result. The controls are found by name through small typed accessors, so the table has to be
 * turned into widgets before anything is wired up. The rEdit field also feeds its text back into
 * m_model, while the other fields only display.
 */
#include "windows/control/controlwnd.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <array>

#include "model/numbertext.h"
#include "model/sliderpositions.h"
#include "shell/pictures.h"
#include "version.h"
#include "windows/beep.h"
#include "windows/events.h"
#include "windows/info/infownd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ControlKind;

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb darkRed = qRgb(200, 0, 0);
constexpr QRgb lightGrey = qRgb(230, 230, 230);
constexpr QRgb midGrey = qRgb(179, 179, 179);
constexpr QRgb darkGrey = qRgb(153, 153, 153);

// In creation order. Children of R3 and Rectangle1 are placed in window coordinates too.
// clang-format off
constexpr std::array<ControlSpec, 24> controls{{
    {.name = "Text5", .kind = Kind::Label, .geometry = {200, 285, 67, 20}, .tabIndex = 0,
     .enabled = false, .text = model::sliderSpecs[3].aside.data(), .pointSize = 9},
    {.name = "Rectangle1", .kind = Kind::Rectangle, .geometry = {0, 0, 105, 84}, .tabIndex = 1,
     .anchors = {}, .fillColor = darkRed, .topLeftColor = black, .bottomRightColor = black},
    {.name = "Canvas1", .kind = Kind::Canvas, .parent = "Rectangle1", .geometry = {2, 2, 100, 80},
     .tabIndex = 0, .tabStop = true, .picture = &Pictures::alpha2, .accessibleName = "Alpha"},
    {.name = "rEdit", .kind = Kind::TextField, .geometry = {26, 165, 60, 20}, .tabIndex = 2,
     .tabStop = true, .bold = true, .readOnly = true, .caption = "Text2"},
    {.name = "kEdit", .kind = Kind::TextField, .geometry = {26, 108, 60, 20}, .tabIndex = 3,
     .tabStop = true, .bold = true, .readOnly = true, .caption = "Text3"},
    {.name = "R3", .kind = Kind::Rectangle, .geometry = {25, 369, 300, 32}, .tabIndex = 4,
     .visible = false, .fillColor = lightGrey, .topLeftColor = midGrey,
     .bottomRightColor = darkGrey},
    {.name = "SubsFld", .kind = Kind::Label, .parent = "R3", .geometry = {32, 374, 185, 20},
     .tabIndex = 0, .tabStop = true, .visible = false, .text = model::resultCaption.data(),
     .bold = true},
    {.name = "nText", .kind = Kind::Label, .parent = "R3", .geometry = {221, 374, 95, 20},
     .tabIndex = 1, .tabStop = true, .visible = false, .bold = true, .textColor = darkRed},
    {.name = "Text9", .kind = Kind::Label, .geometry = {317, 33, 175, 20}, .tabIndex = 6,
     .text = TARNIK_COPYRIGHT, .bold = true, .pointSize = 9, .textColor = darkRed},
    {.name = "rSlider", .kind = Kind::Slider, .geometry = {25, 190, 450, 20}, .tabIndex = 7,
     .tabStop = true, .minimum = 1, .maximum = 99, .value = 1, .caption = "Text2"},
    {.name = "kSlider", .kind = Kind::Slider, .geometry = {25, 133, 450, 20}, .tabIndex = 8,
     .tabStop = true, .minimum = 2, .maximum = 100, .value = 2, .caption = "Text3"},
    {.name = "Text2", .kind = Kind::Label, .geometry = {97, 165, 347, 20}, .tabIndex = 9,
     .text = model::sliderSpecs[1].caption.data(), .bold = true},
    {.name = "Text3", .kind = Kind::Label, .geometry = {96, 108, 331, 20}, .tabIndex = 10,
     .text = model::sliderSpecs[0].caption.data(), .bold = true},
    {.name = "oEdit", .kind = Kind::TextField, .geometry = {26, 225, 60, 20}, .tabIndex = 12,
     .tabStop = true, .bold = true, .readOnly = true, .caption = "Text8"},
    {.name = "oSlider", .kind = Kind::Slider, .geometry = {25, 250, 450, 20}, .tabIndex = 13,
     .tabStop = true, .minimum = 1, .maximum = 99, .value = 1, .caption = "Text8"},
    {.name = "Text8", .kind = Kind::Label, .geometry = {96, 225, 380, 20}, .tabIndex = 14,
     .text = model::sliderSpecs[2].caption.data(), .bold = true},
    {.name = "Type1Fld", .kind = Kind::TextField, .geometry = {26, 285, 60, 20}, .tabIndex = 15,
     .tabStop = true, .bold = true, .readOnly = true, .caption = "Text7"},
    {.name = "Type1Slider", .kind = Kind::Slider, .geometry = {25, 310, 170, 20}, .tabIndex = 16,
     .tabStop = true, .minimum = 1, .maximum = 6, .value = 1, .caption = "Text7"},
    {.name = "Text7", .kind = Kind::Label, .geometry = {95, 285, 100, 20}, .tabIndex = 17,
     .text = model::sliderSpecs[3].caption.data(), .bold = true},
    {.name = "Type2Fld", .kind = Kind::TextField, .geometry = {306, 285, 60, 20}, .tabIndex = 18,
     .tabStop = true, .bold = true, .readOnly = true, .caption = "Text1"},
    {.name = "Type2Slider", .kind = Kind::Slider, .geometry = {305, 310, 170, 20}, .tabIndex = 19,
     .tabStop = true, .minimum = 1, .maximum = 8, .value = 1, .caption = "Text1"},
    {.name = "Text1", .kind = Kind::Label, .geometry = {374, 285, 50, 20}, .tabIndex = 20,
     .tabStop = true, .text = model::sliderSpecs[4].caption.data(), .bold = true},
    {.name = "Canvas2", .kind = Kind::Canvas, .geometry = {109, 20, 188, 49}, .tabIndex = 21,
     .tabStop = true, .picture = &Pictures::Tarnik48, .accessibleName = "Tarnik"},
    {.name = "Canvas3", .kind = Kind::Canvas, .geometry = {439, 353, 39, 52}, .tabIndex = 22,
     .tabStop = true, .anchors = Qt::LeftEdge | Qt::TopEdge, .picture = &Pictures::Quest,
     .accessibleName = "Information Window"},
}};
// clang-format on

// Digits, Backspace and Tab reach the field, which is read-only, so they change nothing;
// any other character is refused with a beep.
bool refuseKey(QChar key, bool allowFullStop)
{
    // The comparison is by UTF-16 code unit, so only the ASCII digits pass; digits of other
    // scripts are refused, which QChar::isDigit would let through.
    const char16_t c = key.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'\b' || c == u'\t' || (allowFullStop && c == u'.'))
        return false;
    SystemBeep::instance().beep();
    return true;
}

} // namespace

ControlWnd::ControlWnd()
{
    Layout();
    CreateControls();
}

ControlWnd *ControlWnd::instance()
{
    return singleInstance<ControlWnd>();
}

void ControlWnd::Layout()
{
    // The coordinates in the controls table are made for this size. The furthest right edge is
    // that of Text9, 317 + 175 = 492, and the lowest is that of Canvas3, 353 + 52 = 405, so a
    // smaller content area soon cuts controls off.
    applySettings(
        {.contentSize = {500, 425}, .title = "Tarnik", .minimizeButton = true, .menuBar = true});
}

void ControlWnd::CreateControls()
{
    // This has to come first: the accessors used below look the controls up by name, and their
    // results are used without a null check. The signals are connected later, so setting up the
    // controls here runs none of the handlers.
    createControls(controls);

    // What each slider's positions stand for, as its field shows them; an item count is its
    // position.
    const auto proportion = [](int position) {
        // Dividing by 100.0 keeps the fraction, where an integer division would give 0 for
        // positions 1 to 99. Position 5 becomes 0.05, the same number the r and o handlers store
        // in the model.
        return QString::fromUtf8(model::proportionText(position / 100.0));
    };
    rSlider()->setValueText(proportion);
    oSlider()->setValueText(proportion);
    // The text comes from the same table row whose value Type1Slider_ValueChanged stores, so the
    // field and the calculation agree as long as both use the slider position as it is.
    // Type2Slider follows the same pattern with powerRow.
    Type1Slider()->setValueText(
        [](int position) { return QString::fromUtf8(model::type1ErrorRow(position).text); });
    Type2Slider()->setValueText(
        [](int position) { return QString::fromUtf8(model::powerRow(position).text); });

    // Of the five fields, only this one has its text changes connected, so a setText on it runs a
    // handler at once.
    connect(rEdit(), &QLineEdit::textChanged, this, &ControlWnd::rEdit_TextChange);
    // rEdit, oEdit, Type1Fld and Type2Fld share one key filter.
    const auto decimalKeys = [this](QChar key) {
        return rEdit_KeyDown(key);
    };
    onKeyDown(rEdit(), decimalKeys);
    // The item count is a whole number, so this field has its own filter, which refuses the full
    // stop as well.
    onKeyDown(kEdit(), [this](QChar key) { return kEdit_KeyDown(key); });
    // The signal carries the new position, but the handlers take no argument and read it from the
    // slider, together with its text.
    connect(rSlider(), &QSlider::valueChanged, this, &ControlWnd::rSlider_ValueChanged);
    connect(kSlider(), &QSlider::valueChanged, this, &ControlWnd::kSlider_ValueChanged);
    onKeyDown(oEdit(), decimalKeys);
    connect(oSlider(), &QSlider::valueChanged, this, &ControlWnd::oSlider_ValueChanged);
    onKeyDown(Type1Fld(), decimalKeys);
    connect(Type1Slider(), &QSlider::valueChanged, this, &ControlWnd::Type1Slider_ValueChanged);
    onKeyDown(Type2Fld(), decimalKeys);
    connect(Type2Slider(), &QSlider::valueChanged, this, &ControlWnd::Type2Slider_ValueChanged);
    Canvas3()->setMouseDownHandler([this](QPoint position) { return Canvas3_MouseDown(position); });
}

// In this accessor and those after it, the string must match a name in the controls table and the
// type must fit the kind given there. Renaming a control means changing both places.
QLineEdit *ControlWnd::rEdit() const
{
    return control<QLineEdit>(u"rEdit"_s);
}
QLineEdit *ControlWnd::kEdit() const
{
    return control<QLineEdit>(u"kEdit"_s);
}
QLineEdit *ControlWnd::oEdit() const
{
    return control<QLineEdit>(u"oEdit"_s);
}
QLineEdit *ControlWnd::Type1Fld() const
{
    return control<QLineEdit>(u"Type1Fld"_s);
}
QLineEdit *ControlWnd::Type2Fld() const
{
    return control<QLineEdit>(u"Type2Fld"_s);
}
Slider *ControlWnd::rSlider() const
{
    return control<Slider>(u"rSlider"_s);
}
Slider *ControlWnd::kSlider() const
{
    return control<Slider>(u"kSlider"_s);
}
Slider *ControlWnd::oSlider() const
{
    return control<Slider>(u"oSlider"_s);
}
Slider *ControlWnd::Type1Slider() const
{
    return control<Slider>(u"Type1Slider"_s);
}
Slider *ControlWnd::Type2Slider() const
{
    return control<Slider>(u"Type2Slider"_s);
}
QWidget *ControlWnd::R3() const
{
    return control<QWidget>(u"R3"_s);
}
QLabel *ControlWnd::SubsFld() const
{
    return control<QLabel>(u"SubsFld"_s);
}
QLabel *ControlWnd::nText() const
{
    return control<QLabel>(u"nText"_s);
}
Canvas *ControlWnd::Canvas3() const
{
    return control<Canvas>(u"Canvas3"_s);
}

void ControlWnd::rEdit_TextChange()
{
    // Text that can't be read as a number leaves m_model.r as it was, but the result is still
    // recomputed and announced.
    if (const auto value = model::readNumber(rEdit()->text().toStdString()))
        m_model.r = *value;
    DoIt();
}

bool ControlWnd::rEdit_KeyDown(QChar key)
{
    return refuseKey(key, true);
}

bool ControlWnd::kEdit_KeyDown(QChar key)
{
    return refuseKey(key, false);
}

void ControlWnd::rSlider_ValueChanged()
{
    const Slider *const slider = rSlider();
    // Positions run from 1 to 99, so r stays strictly between 0 and 1; position 35 gives 0.35.
    m_model.r = slider->value() / 100.0;
    // If the text differs, this runs rEdit_TextChange before returning, which reads r back from
    // the text and calls DoIt. The text must therefore read back as the value stored above, or the
    // model would drift from the slider. The call below then makes a second DoIt for the same
    // step, so resultChanged can come twice.
    rEdit()->setText(slider->valueText());
    DoIt();
}

void ControlWnd::kSlider_ValueChanged()
{
    const Slider *const slider = kSlider();
    // The position is the count itself, from 2 to 100, so it is stored without scaling.
    m_model.k = slider->value();
    kEdit()->setText(slider->valueText());
    DoIt();
}

void ControlWnd::oSlider_ValueChanged()
{
    const Slider *const slider = oSlider();
    // Scaled like r, but oEdit has no text handler, so this division is the only source of o and
    // DoIt runs once.
    m_model.o = slider->value() / 100.0;
    oEdit()->setText(slider->valueText());
    DoIt();
}

void ControlWnd::Type1Slider_ValueChanged()
{
    const Slider *const slider = Type1Slider();
    // The model gets the row's number, not the slider position, which is only an index from 1 to
    // 6.
    m_model.Type1 = model::type1ErrorRow(slider->value()).value;
    Type1Fld()->setText(slider->valueText());
    DoIt();
}

void ControlWnd::Type2Slider_ValueChanged()
{
    const Slider *const slider = Type2Slider();
    // Here too the position, 1 to 8, only picks a row, and the row's number is what the
    // calculation uses.
    m_model.Type2 = model::powerRow(slider->value()).value;
    Type2Fld()->setText(slider->valueText());
    DoIt();
}

bool ControlWnd::Canvas3_MouseDown(QPoint)
{
    InfoWnd::instance()->Show();
    return false;
}

bool ControlWnd::event(QEvent *event)
{
    // Activation is handled in passing: the event still goes on to Window, whose answer is
    // returned, so the base class misses nothing.
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return Window::event(event);
}

void ControlWnd::closeEvent(QCloseEvent *event)
{
    Event_Close();
    Window::closeEvent(event);
}

void ControlWnd::Event_Close()
{
    // This ends the whole program, even with other windows open. It only tells the event loop to
    // stop and then returns, so closeEvent still gets to pass the event to Window.
    QCoreApplication::exit(0);
}

// The model already holds what the sliders show, from the start, so coming back to the
// window from elsewhere must leave it alone.
void ControlWnd::Event_Activate()
{
    // The pointer is null when there is no such window, and then activation changes nothing.
    if (AboutWnd *splash = openWindow<AboutWnd>())
        splash->Hide();
}

void ControlWnd::DoIt()
{
    // All the inputs are read afresh from m_model, so a slider not yet moved counts with its value
    // from startingInputs.
    const QString result = QString::fromUtf8(model::resultText(model::sampleSize(m_model)));
    // The panel and its two labels are each hidden in the controls table. Qt keeps an explicitly
    // hidden child hidden when its parent is shown, so each needs its own call. After the first
    // result these calls change nothing.
    R3()->setVisible(true);
    SubsFld()->setVisible(true);
    nText()->setVisible(true);
    nText()->setText(result);
    // Emitted last, so that a directly connected listener finds both inputs() and the result label
    // up to date. It is sent even when the new text equals the old.
    emit resultChanged();
}
