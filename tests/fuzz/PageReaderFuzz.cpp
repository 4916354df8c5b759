// The reader of fetched web pages: any bytes a server sends.
#include "FuzzSupport.h"
#include "Pinwell/integrations/LinkPreviewHTML.h"

using namespace pinwell;

// Takes the bytes through decoding, field extraction and entity clean-up; bytes that decodeText
// refuses end the run without failing it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QString> page = LinkPreviewHTML::decodeText(fuzz::bytesOf(data, size));
    if (!page)
        return 0;
    const LinkPreviewHTML::Fields fields = LinkPreviewHTML::fields(*page);
    // An absent field passes, and so does an empty string; only a present field holding a null
    // QString fails.
    for (const auto& field :
         {fields.title, fields.image, fields.icon, fields.siteName, fields.pageDescription})
        fuzz::require(!field || !field->isNull(), "a field read is a text");
    (void)LinkPreviewHTML::cleanedText(LinkPreviewHTML::decodeEntities(*page), 300);
    return 0;
}
