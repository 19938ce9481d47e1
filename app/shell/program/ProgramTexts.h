#pragma once

namespace app::program {

// Makes the texts the engine side looks up by key (tab titles, value tables)
// come from the widget library's catalogue, as the widgets' own texts do.
void installProgramTexts();

}  // namespace app::program
