// Placeholder so volc_lib has a source until the compiler lands; delete it then.
namespace tavrel::volc {}
