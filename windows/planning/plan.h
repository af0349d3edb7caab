#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "model/questions.h"

// A table's two inputs and the range each runs through.
struct TableSetup
{
    model::planning::Input rowInput;
    model::planning::Range rows;
    model::planning::Input columnInput;
    model::planning::Range columns;
    friend bool operator==(const TableSetup &, const TableSetup &) = default;
};

// Everything the user chose in the planning window: kept from one run to the next, and in
// plan files.
struct Plan
{
    model::planning::Inputs inputs;
    model::planning::Question question = model::planning::Question::Test;
    std::vector<TableSetup> tables; // one for each question, in their order
    bool tablesRecruit = false; // the tables show the subjects to recruit
    friend bool operator==(const Plan &, const Plan &) = default;
};

// The calculator's question on the first tab, every table at its first inputs and ranges.
Plan startingPlan(const model::planning::TestQuestion &start);
// What the window starts from when the calculator has not been touched: k 5, .70 against .80,
// a two-tailed .05 and power .85.
Plan examplePlan();

// A plan file: JSON in UTF-8 with its format's version and Tarnik's.
QByteArray planFile(const Plan &plan);

struct PlanReading
{
    std::optional<Plan> plan;
    QString problem; // why there is no plan, in words
};
// The plan a file holds, or why it holds none: a newer format, damage, or a value out of range.
PlanReading readPlan(const QByteArray &file);

// The plan in the file at path, or why there is none. Only an ordinary file no larger than
// model::planfiles::largestPlan is read, and only that much of it, so that neither a pipe nor
// a device nor a huge file can hold the caller up or fill its memory.
PlanReading readPlanFile(const QString &path);
// Whether writing over path loses nothing: nothing is there, or a plan is.
bool holdsAPlanOrNothing(const QString &path);
