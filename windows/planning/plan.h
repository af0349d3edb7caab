#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

#include "model/plan.h"

// The model's plan, as the planning window keeps it and its tables show it.
using TableSetup = model::planning::TableSetup;
using Plan = model::planning::Plan;
using model::planning::examplePlan;
using model::planning::startingPlan;

// A plan file, with this Tarnik's version.
QByteArray planFile(const Plan &plan);

struct PlanReading
{
    std::optional<Plan> plan;
    QString problem; // why there is no plan, in words
};
// The plan a file holds, or why it holds none, as the model reads it.
PlanReading readPlan(const QByteArray &file);

struct FileReading
{
    QByteArray bytes;
    QString problem; // why nothing was read, in words; empty when all was
};
// The whole of an ordinary file no larger than `largest` bytes, or why it is not read: neither a
// pipe nor a device nor a larger file can hold the caller up or fill its memory. `what` names
// such files in the refusal: "a plan".
FileReading readOrdinaryFile(const QString &path, qint64 largest, std::string_view what);

// The plan in the file at path, or why there is none. Only an ordinary file no larger than
// model::planfiles::largestPlan is read, and only that much of it, so that neither a pipe nor
// a device nor a huge file can hold the caller up or fill its memory.
PlanReading readPlanFile(const QString &path);
// Whether writing over path loses nothing: nothing is there, or a plan is.
bool holdsAPlanOrNothing(const QString &path);
