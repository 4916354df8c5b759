// Sentences that leave a cue at another place ("when I open Figma, ..."): any composer text.
#include "FuzzSupport.h"
#include "Pinwell/language-engine/LeaveItThere.h"

using namespace pinwell;

// Gives one text to the pattern check, the parser, the resolver and the near-miss test, with the
// same fixed places. Apart from a found name's range, results are dropped, so those calls fail
// only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QList<LeaveItThereApp> applications{
        {"Figma", "com.figma.Desktop"},
        {"Slack", "com.tinyspeck.slackmacgap"},
        {"Visual Studio Code", "com.visualstudio.code.oss"},
        {"Files", "org.freedesktop.FileManager1"},
        {"日历", "org.gnome.Calendar"},
    };
    const QString text = fuzz::textOf(data, size);
    (void)LeaveItThere::matchesSentencePattern(text);
    const LeaveItThere::Parsed parsed = LeaveItThere::parse(text, applications);
    // Other outcomes pass unchecked. The range counts UTF-16 units, as text.size() does, and may
    // end exactly at the size.
    if (const auto* found = std::get_if<LeaveItThere::Parsed::Found>(&parsed.value))
        fuzz::require(found->name.location >= 0 &&
                          found->name.location + found->name.length <= text.size(),
                      "the place name lies inside the text");
    (void)LeaveItThere::resolve(text, applications);
    (void)LeaveItThere::isNearMissPlace(text, applications);
    return 0;
}
