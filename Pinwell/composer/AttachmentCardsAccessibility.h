#pragma once

class QListView;

namespace pinwell {

// Assistive technology reaches each card of the file form's rail as a list item named after its
// file, holding the card's remove button ("Remove <name>", which removes the file from the draft)
// and, while the card's picture loads, a busy indicator ("Loading thumbnail"). `cards` shows an
// AttachmentCardItems model; the description follows the model's changes for as long as the view
// lives.
void describeAttachmentCards(QListView* cards);

} // namespace pinwell
