#include "model/captions.h"

namespace model::planning::captions {

std::string fileName(const QuestionSpec &question, std::string_view what,
                     std::string_view extension)
{
    return std::string(question.name) + "-" + std::string(what) + "." + std::string(extension);
}

} // namespace model::planning::captions
