#include "Generate.h"

namespace KRO::DataGen
{

void CopyFonts(Context& c)
{
    // The text components default to "Cynax_V1.ttf" and the match timer uses "Mars Landing.ttf"; both are
    // DejaVu faces under the names the code binds. The mono face keeps the timer's digits from jittering.
    c.out.Copy("Fonts/Cynax_V1.ttf", c.fontDir / "DejaVuSans.ttf");
    c.out.Copy("Fonts/Mars Landing.ttf", c.fontDir / "DejaVuSansMono-Bold.ttf");
    // DejaVu's licence asks for its notice to travel with the fonts.
    c.out.Copy("Fonts/DejaVu-copyright.txt", "/usr/share/doc/fonts-dejavu-core/copyright");
}

} // namespace KRO::DataGen
