#pragma once

#include "model/samplesize.h"
#include "windows/window.h"

class QLabel;
class QLineEdit;

// The calculator: five sliders, each with a read-only field showing its value, and the
// number of subjects needed, recomputed at every slider step.
class ControlWnd final : public Window
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControlWnd)
public:
    ControlWnd();
    static ControlWnd *instance();

    // Always what the sliders show.
    const model::SliderInputs &inputs() const { return m_model; }

signals:
    // The result line shows the answer for new inputs.
    void resultChanged();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();

    QLineEdit *rEdit() const;
    QLineEdit *kEdit() const;
    QLineEdit *oEdit() const;
    QLineEdit *Type1Fld() const;
    QLineEdit *Type2Fld() const;
    Slider *rSlider() const;
    Slider *kSlider() const;
    Slider *oSlider() const;
    Slider *Type1Slider() const;
    Slider *Type2Slider() const;
    QWidget *R3() const;
    QLabel *SubsFld() const;
    QLabel *nText() const;
    Canvas *Canvas3() const;

    void rEdit_TextChange();
    bool rEdit_KeyDown(QChar key);
    bool kEdit_KeyDown(QChar key);
    void rSlider_ValueChanged();
    void kSlider_ValueChanged();
    void oSlider_ValueChanged();
    void Type1Slider_ValueChanged();
    void Type2Slider_ValueChanged();
    bool Canvas3_MouseDown(QPoint position);

    void Event_Close();
    void Event_Activate();

    void DoIt();

    model::SliderInputs m_model = model::startingInputs;
};
