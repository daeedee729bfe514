// The game library starts here; its classes arrive module by module.
namespace Quillon {}
