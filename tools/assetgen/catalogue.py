"""Which function makes which file under assets/."""

from . import pictures as P


def picture(make, soft=False):
    """A maker of PNG bytes: the picture snapped to the palette."""
    return lambda: make().finish(soft).png()


def image_makers():
    """File name under assets/images/ -> a maker of its picture (a Canvas)."""
    return {
        "birbfly.png": P.bird_sheet, "door.png": P.door, "cloud.png": P.cloud,
        "bow_automatic_ui.png": lambda: P.bow_icon("automatic"), "arrow_fire.png": lambda: P.arrow_picture(True),
        "campfire.png": P.campfire_sheet, "player.png": lambda: P.player_sheet(P.PLAYER),
        "bow_arm_shotgun.png": lambda: P.bow_arm_sheet("shotgun"), "menu.png": P.menu_screen,
        "drawbridge.png": P.drawbridge, "win_arrow.png": P.win_arrow_sheet, "drone.png": P.drone_sheet,
        "help.png": P.help_screen, "painting.png": P.painting, "level.png": P.level_select,
        "backdrop_spooky.png": P.spooky, "tree.png": P.tree_sheet, "crank.png": P.crank,
        "torch.png": P.torch_sheet, "bow_triple_ui.png": lambda: P.bow_icon("triple"),
        "tree2.png": lambda: P.single(48, 64, lambda cv: P.pine(cv, True), P.OUTLINE),
        "sword_arm.png": P.sword_arm, "bow_ui.png": lambda: P.bow_icon("basic"), "trees.png": P.forest,
        "smoke_Particle.png": lambda: P.particle("smoke"), "arrow.png": lambda: P.arrow_picture(False),
        "glock.png": P.glock, "title.png": P.title, "crown.png": P.crown_sheet,
        "flame_particle.png": lambda: P.particle("flame"), "mountains.png": P.mountains,
        "bow_arm_automatic.png": lambda: P.bow_arm_sheet("automatic"),
        "tree3NoLeaves.png": lambda: P.single(48, 64, lambda cv: P.broad(cv, False), P.OUTLINE),
        "tirefire.png": P.tirefire_sheet, "horse.png": P.horse_sheet,
        "player_old.png": lambda: P.player_sheet(P.PLAYER_OLD), "cursor.png": P.cursor,
        "particle_star.png": lambda: P.particle("star"), "bow_arm_triple.png": lambda: P.bow_arm_sheet("triple"),
        "bow_shotgun_ui.png": lambda: P.bow_icon("shotgun"), "curtain.png": P.curtain,
        "tree3.png": lambda: P.single(48, 64, lambda cv: P.broad(cv, True), P.OUTLINE),
        "bow_arm.png": lambda: P.bow_arm_sheet("basic"), "throne.png": P.throne, "rack.png": P.rack,
        "enemy_archer.png": lambda: P.enemy_sheet(P.ARCHER), "enemy.png": lambda: P.enemy_sheet(P.SWORDSMAN),
        "tree2NoLeaves.png": lambda: P.single(48, 64, lambda cv: P.pine(cv, False), P.OUTLINE),
    }


# Pictures that keep their soft alpha: particles, smoke and the cloud.
SOFT = {"smoke_Particle.png", "flame_particle.png", "particle_star.png", "cloud.png"}


def image_files():
    return {name: picture(make, name in SOFT) for name, make in image_makers().items()}
