#pragma once

#include <QPageSize>
#include <QString>

#include "model/plansheet.h"
#include "windows/planning/plan.h"

class AnswerChart;
class AnswerTable;
class QIODevice;
class QPagedPaintDevice;

// The plan on paper: the model's sheet, with the window's curve and its table of answers.
struct PrintedPlan
{
    model::planning::PlanSheet sheet;
    const AnswerChart *chart = nullptr; // drawn where the sheet has a curve
    AnswerTable *table = nullptr; // shown where the sheet has a table, once all its cells are in
};

// The plan shown, from the file at filePath (empty for an untitled plan), printed today by this
// Tarnik.
PrintedPlan printedPlan(const Plan &plan, const QString &filePath, const AnswerChart *chart,
                        AnswerTable *table);

// Letter where the system measures in US units, A4 elsewhere.
QPageSize localPaper();

// Paints the plan on the device's pages, the footer on each: its title and every part of the
// sheet, the curve as vectors, the table split across pages under its header rows, its columns
// in as many parts as the page's width asks. The number of pages painted, or 0 where the device
// took none.
int paintPlan(QPagedPaintDevice *device, const PrintedPlan &plan);

// Writes the plan as a PDF on the local paper onto an open device; the number of pages, or 0
// where none could be painted.
int writePlanPdf(QIODevice *device, const PrintedPlan &plan);
// Writes the plan as a PDF file, whole or not at all; why it could not, in the system's words, or
// nothing.
QString writePlanPdf(const QString &path, const PrintedPlan &plan);
