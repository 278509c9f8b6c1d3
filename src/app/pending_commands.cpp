// The command entry points whose subsystems are not built yet. Each does nothing and reports
// "cancelled" or "nothing done"; the subsystem that carries a command out replaces its entry
// point here with the real one.
#include "app/commands.h"

namespace tavrel {

std::uint16_t ChooseArticle(void*, WindowHandle, std::uint16_t, const FontSpec&) {
    return 0;
}

}  // namespace tavrel
